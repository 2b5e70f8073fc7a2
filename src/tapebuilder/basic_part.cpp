// A BASIC part: the listing converted as quorvane converts it, under a
// Program header whose second parameter, the start of the variables, is
// the end of the program, since the image holds none.
#include "tapebuilder/failure.h"
#include "tapebuilder/files.h"
#include "tapebuilder/parts.h"

namespace quorvane::tapebuilder {
namespace {

constexpr std::size_t max_label = 16;

settings conversion_settings(const part_settings& s) {
  settings how;
  how.form = output_form::raw;
  if (std::optional<std::string> start = s.text("autostart"); start && !start->empty() && (*start)[0] == '@') {
    how.autostart_label = start->substr(1);
    if (how.autostart_label.empty() || how.autostart_label.size() > max_label)
      s.fail("autostart=@ takes a label of 1 to 16 characters");
  } else {
    how.autostart = static_cast<int>(s.number("autostart", 0, 9999, "a line number").value_or(no_autostart));
  }
  how.labels = s.flag("labels");
  how.label_start = static_cast<int>(s.number("start", 0, 9999, "a line number").value_or(how.label_start));
  how.label_step = static_cast<int>(s.number("step", 1, 1000, "a step").value_or(how.label_step));
  if (!how.labels && (s.has("start") || s.has("step"))) s.fail("start= and step= are for labels mode: add labels");
  return how;
}

}  // namespace

built_part build_basic(const part_word& part, const part_context& context) {
  part_settings s(part);
  s.only({"name", "autostart", "labels", "start", "step", "pause", "header-pause"});
  settings how = conversion_settings(s);
  how.name = header_name(s, part, context);
  // Read whole, so that a failure to read says why, as for every part.
  std::vector<unsigned char> listing = read_file(part.file);
  // quorvane's warnings name the line; in front of them goes the file.
  warning_sink prefixed = [&](const message& m) {
    if (context.warn) context.warn(message{m.line, part.file + ": " + m.text});
  };
  conversion c = convert(std::span<const unsigned char>(listing), how, prefixed);
  if (!c.ok) {
    std::string text = c.error.text;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    fail(part.file + ": " + text);
  }
  auto length = static_cast<std::uint16_t>(c.program.size());
  auto header =
      tape::make_header(tape::block_type::program, how.name, length, static_cast<std::uint16_t>(c.autostart), length);
  built_part built = header_and_data(header, c.program, s, context);
  built.program_length = c.program.size();
  return built;
}

}  // namespace quorvane::tapebuilder
