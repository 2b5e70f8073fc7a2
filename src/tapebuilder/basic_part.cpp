// A BASIC part: the listing converted as quorvane converts it, under a
// Program header whose second parameter, the start of the variables, is
// the end of the program; behind it the variables of variables=FILE, the
// area as SAVE writes it after a RUN, when given.
#include "core/memory_map.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/files.h"
#include "tapebuilder/parts.h"

namespace quorvane::tapebuilder {
namespace {

constexpr std::size_t max_label = 16;
constexpr std::size_t max_program = memory::ramtop_default - memory::prog_start;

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
  s.only({"name", "autostart", "labels", "start", "step", "variables", "pause", "header-pause"});
  settings how = conversion_settings(s);
  how.name = header_name(s, part, context);
  // Read whole, so that a failure to read says why, as for every part.
  std::vector<unsigned char> listing = read_file(part.file);
  // quorvane's warnings name the line; in front of them goes the file.
  warning_sink prefixed = [&](const message& m) {
    if (context.warn) context.warn(message{m.line, part.file + ": " + printed(m)});
  };
  conversion c = convert(std::span<const unsigned char>(listing), how, prefixed);
  if (!c.ok) {
    std::string text = printed(c.error);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    fail(part.file + ": " + text);
  }
  std::vector<unsigned char> data = c.program;
  if (std::optional<std::string> file = s.text("variables")) {
    std::vector<unsigned char> variables = read_file(*file);
    data.insert(data.end(), variables.begin(), variables.end());
  }
  if (data.size() > max_program)
    fail(part.file + ": the program and its variables take " + std::to_string(data.size()) + " bytes; at most " +
         std::to_string(max_program) + " fit below RAMTOP");
  auto header =
      tape::make_header(tape::block_type::program, how.name, static_cast<std::uint16_t>(data.size()),
                        static_cast<std::uint16_t>(c.autostart), static_cast<std::uint16_t>(c.program.size()));
  built_part built = header_and_data(header, data, s, context);
  built.program_length = data.size();
  return built;
}

}  // namespace quorvane::tapebuilder
