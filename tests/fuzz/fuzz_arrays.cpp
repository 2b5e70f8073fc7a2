// fuzz_arrays: the array part's readers.  The input is a variable ("a()",
// "s$(2,10)", ...) up to the first line end, and the text of a data file
// after it.  The part word parser reads the first line too.  An array that
// is read must come back the same through the text that -x writes for it,
// and any bytes at all must be safe to take for an array's data block.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/diag.h"
#include "tapebuilder/arrays.h"
#include "tapebuilder/part_word.h"

using namespace quorvane::tapebuilder;

static std::vector<unsigned char> read_array(array_variable& v, std::string_view text) {
  return v.character ? character_array(v, text, "fuzz") : numeric_array(v, text, "fuzz");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::size_t end = all.find('\n');
  std::string_view first = all.substr(0, end), text = end == all.npos ? "" : all.substr(end + 1);
  try {
    parse_part(first);
  } catch (const quorvane::fatal_error&) {
  }
  if (std::optional<array_variable> v = parse_variable(first)) {
    try {
      std::vector<unsigned char> bytes = read_array(*v, text);
      std::optional<array_text> back = array_from_block(bytes, name_byte(*v));
      if (!back) __builtin_trap();
      if (read_array(back->variable, back->text) != bytes) __builtin_trap();
    } catch (const quorvane::fatal_error&) {
    }
  }
  array_from_block(std::span<const unsigned char>(data, size), data[0]);
  return 0;
}
