// A program image as quorvane writes it: raw, or on tape as a Program
// header and a data block.
#include <string>

#include "core/limits.h"
#include "quorvane/quorvane.h"
#include "tape/tape_blocks.h"

namespace quorvane {

static const char creator[] = "Quorvane 1.1c";

std::vector<unsigned char> write_tape(std::span<const unsigned char> program, output_form form, std::string_view name,
                                      int autostart) {
  std::vector<unsigned char> out;
  out.reserve(program.size() + 128);
  if (form == output_form::raw) {
    out.assign(program.begin(), program.end());
    return out;
  }
  name = name.substr(0, max_name);
  // The variables start where the program ends: the image holds none.
  auto len = static_cast<std::uint16_t>(program.size());
  auto header = tape::make_header(tape::block_type::program, name, len, static_cast<std::uint16_t>(autostart), len);
  if (form == output_form::tap) {
    tape::append_tap_block(out, tape::flag_header, header);
    tape::append_tap_block(out, tape::flag_data, program);
  } else {
    tape::append_tzx_preamble(out);
    // The name as C text: it ends at a NUL byte, as the header does not.
    std::string text = "\"";
    text.append(name.substr(0, name.find('\0')));
    text.append("\" created by ").append(creator);
    tape::append_tzx_text(out, text);
    tape::append_tzx_block(out, tape::flag_header, header);
    tape::append_tzx_block(out, tape::flag_data, program);
  }
  return out;
}

}  // namespace quorvane
