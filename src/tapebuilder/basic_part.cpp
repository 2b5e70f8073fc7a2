// A BASIC part: a listing converted as quorvane converts it, or with raw
// the program's stored bytes as they are (what quorvane -r writes, and
// what LOAD puts at PROG), under a Program header whose second parameter,
// the start of the variables, is the end of the program; behind it the
// variables of variables=FILE, the area as SAVE writes it after a RUN,
// when given.
#include "core/limits.h"
#include "core/memory_map.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/files.h"
#include "tapebuilder/parts.h"

namespace quorvane::tapebuilder {
namespace {

constexpr std::size_t max_label = 16;
constexpr std::size_t max_program = memory::ramtop_default - memory::prog_start;
constexpr long max_line = max_line_number;

// The program and the auto-start line its header carries.
struct stored_program {
  std::vector<unsigned char> bytes;
  int autostart = no_autostart;
};

settings conversion_settings(const part_settings& s) {
  settings how;
  how.form = output_form::raw;
  if (std::optional<std::string> start = s.text("autostart"); start && !start->empty() && (*start)[0] == '@') {
    how.autostart_label = start->substr(1);
    if (how.autostart_label.empty() || how.autostart_label.size() > max_label)
      s.fail("autostart=@ takes a label of 1 to 16 characters");
  } else {
    how.autostart = static_cast<int>(s.number("autostart", 0, max_line, "a line number").value_or(no_autostart));
  }
  how.labels = s.flag("labels");
  how.label_start = static_cast<int>(s.number("start", 0, max_line, "a line number").value_or(how.label_start));
  how.label_step = static_cast<int>(s.number("step", 1, 1000, "a step").value_or(how.label_step));
  if (!how.labels && (s.has("start") || s.has("step"))) s.fail("start= and step= are for labels mode: add labels");
  return how;
}

stored_program from_listing(const part_word& part, const part_settings& s, const std::string& name,
                            const part_context& context) {
  settings how = conversion_settings(s);
  how.name = name;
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
  return {std::move(c.program), c.autostart};
}

// The bytes go as they are: a program that no listing gives back (line
// numbers the editor cannot make, code in its lines, hidden forms that
// differ from their digits) loads as it was saved.
stored_program from_raw(const part_word& part, const part_settings& s) {
  if (std::optional<std::string> start = s.text("autostart"); start && !start->empty() && (*start)[0] == '@')
    s.fail("autostart=@ is for a listing in labels mode; a raw program has no labels");
  int autostart = static_cast<int>(s.number("autostart", 0, max_line, "a line number").value_or(no_autostart));
  return {read_file(part.file), autostart};
}

// The first parameter is the line LOAD starts the program at; LOAD starts
// none from 16384 up, and SAVE ... LINE writes any number there, so
// param1= gives the word as a header holds it, whatever it is.
std::uint16_t first_param(const part_settings& s, int autostart) {
  std::optional<long> given = s.number("param1", 0, 65535, "a parameter");
  if (given && s.has("autostart")) s.fail("autostart= and param1= both set the header's first parameter: give one");
  return static_cast<std::uint16_t>(given.value_or(autostart));
}

}  // namespace

built_part build_basic(const part_word& part, const part_context& context) {
  part_settings s(part);
  bool raw = s.flag("raw");
  if (raw)
    s.only({"raw", "name", "autostart", "param1", "param2", "variables", "pause", "header-pause"});
  else
    s.only({"name", "autostart", "param1", "param2", "labels", "start", "step", "variables", "pause", "header-pause"});
  std::string name = header_name(s, part, context);
  stored_program prog = raw ? from_raw(part, s) : from_listing(part, s, name, context);
  std::vector<unsigned char> data = prog.bytes;
  if (std::optional<std::string> file = s.text("variables")) {
    std::vector<unsigned char> variables = read_file(*file);
    data.insert(data.end(), variables.begin(), variables.end());
  }
  if (data.size() > max_program)
    fail(part.file + ": the program and its variables take " + std::to_string(data.size()) + " bytes; at most " +
         std::to_string(max_program) + " fit below RAMTOP");
  // LOAD sets VARS this far behind PROG: a start past the data would leave
  // the variables in memory that the tape never filled.
  long vars = s.number("param2", 0, static_cast<long>(data.size()), "the start of the variables")
                  .value_or(static_cast<long>(prog.bytes.size()));
  auto header = tape::make_header(tape::block_type::program, name, static_cast<std::uint16_t>(data.size()),
                                  first_param(s, prog.autostart), static_cast<std::uint16_t>(vars));
  built_part built = header_and_data(header, data, s, context);
  built.program_length = data.size();
  return built;
}

}  // namespace quorvane::tapebuilder
