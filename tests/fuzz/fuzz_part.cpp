// fuzz_part: quorvane-tape's part words, written and read back.  The input
// makes a part: the first byte its kind, then fields of a length byte and
// that many bytes: the file, then keys and values in turn (a value of
// length 255 is none, a bare word).  The word the writer makes of it must
// read back as the same part, and write again as the same word.  The
// input is also read as a word as it stands: what reads at all must
// write as a word that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/diag.h"
#include "tapebuilder/part_word.h"

using namespace quorvane::tapebuilder;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool same(const part_word& a, const part_word& b) {
  if (a.kind != b.kind || a.file != b.file || a.settings.size() != b.settings.size()) return false;
  for (std::size_t k = 0; k < a.settings.size(); ++k)
    if (a.settings[k].key != b.settings[k].key || a.settings[k].value != b.settings[k].value) return false;
  return true;
}

// The part the bytes make; none when the reader would refuse it whatever
// its writing (an empty file name or key).
std::optional<part_word> part_from(std::string_view in) {
  if (in.empty()) return std::nullopt;
  part_word p;
  p.kind = static_cast<part_kind>(static_cast<unsigned char>(in[0]) % 6);
  in.remove_prefix(1);
  std::vector<std::optional<std::string>> fields;
  while (!in.empty()) {
    auto length = static_cast<unsigned char>(in[0]);
    in.remove_prefix(1);
    if (length == 255) {
      fields.push_back(std::nullopt);
      continue;
    }
    std::string_view f = in.substr(0, length);
    in.remove_prefix(f.size());
    fields.push_back(std::string(f));
  }
  if (fields.empty() || !fields[0] || fields[0]->empty()) return std::nullopt;
  p.file = *fields[0];
  for (std::size_t k = 1; k < fields.size(); k += 2) {
    if (!fields[k] || fields[k]->empty()) return std::nullopt;
    p.settings.push_back({*fields[k], k + 1 < fields.size() ? fields[k + 1] : std::nullopt});
  }
  return p;
}

// The word of a part reads back as the part, and writes as the same word.
void round_trip(const part_word& p) {
  std::string word = format_part(p);
  part_word back;
  try {
    back = parse_part(word);
  } catch (const quorvane::fatal_error&) {
    check(false);
  }
  check(same(back, p));
  check(format_part(back) == word);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  if (std::optional<part_word> p = part_from(in)) round_trip(*p);
  try {
    round_trip(parse_part(in));
  } catch (const quorvane::fatal_error&) {
  }
  return 0;
}
