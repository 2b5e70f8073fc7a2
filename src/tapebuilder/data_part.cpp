// A data part: an array for LOAD "" DATA, from a text file of values.
#include "tapebuilder/arrays.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/files.h"
#include "tapebuilder/parts.h"

namespace quorvane::tapebuilder {

built_part build_data(const part_word& part, const part_context& context) {
  part_settings s(part);
  s.only({"name", "var", "param1-low", "param2", "pause", "header-pause"});
  std::optional<std::string> var = s.text("var");
  if (!var) s.fail("data needs var=a() for numbers or var=a$() for characters");
  std::optional<array_variable> v = parse_variable(*var);
  if (!v)
    s.fail(
        "var= takes a letter and () or $(), with the dimensions inside when given (1 to 65535 each): "
        "a(), a(3,4), a$(), a$(10,20); not \"" +
        *var + "\"");
  std::string name = header_name(s, part, context);
  std::vector<unsigned char> file = read_file(part.file);
  std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  std::vector<unsigned char> data =
      v->character ? character_array(*v, text, part.file) : numeric_array(*v, text, part.file);
  auto type = v->character ? tape::block_type::character_array : tape::block_type::number_array;
  // The high byte of parameter 1 names the array; its low byte is as
  // unused as parameter 2.
  long low = s.number("param1-low", 0, 255, "a byte").value_or(0);
  auto header = tape::make_header(type, name, static_cast<std::uint16_t>(data.size()),
                                  static_cast<std::uint16_t>(name_byte(*v) << 8 | low), unused_param(s));
  built_part built = header_and_data(header, data, s, context);
  built.array_length = data.size();
  return built;
}

}  // namespace quorvane::tapebuilder
