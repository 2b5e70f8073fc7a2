// A BASIC part: a listing converted as quorvane converts it (its options
// line with the part's settings over it), or with raw
// the program's stored bytes as they are (what quorvane -r writes, and
// what LOAD puts at PROG), under a Program header whose second parameter,
// the start of the variables, is the end of the program; behind it the
// variables of variables=FILE, the area as SAVE writes it after a RUN,
// when given.
#include "core/limits.h"
#include "core/memory_map.h"
#include "listing/options_line.h"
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
  std::string name;  // the listing's options line's -n, when name= gives none
};

// What the part's settings say of the conversion: quorvane's options,
// which win over the listing's own options line.
listing::listing_options given_options(const part_settings& s) {
  listing::listing_options o;
  if (std::optional<std::string> start = s.text("autostart"); start && !start->empty() && (*start)[0] == '@') {
    o.autostart_label = start->substr(1);
    if (o.autostart_label->empty() || o.autostart_label->size() > max_label)
      s.fail("autostart=@ takes a label of 1 to 16 characters");
  } else if (std::optional<long> n = s.number("autostart", 0, max_line, "a line number")) {
    o.autostart = static_cast<int>(*n);
  }
  o.labels = s.flag("labels");
  if (std::optional<long> n = s.number("start", 0, max_line, "a line number")) o.label_start = static_cast<int>(*n);
  if (std::optional<long> n = s.number("step", 1, 1000, "a step")) o.label_step = static_cast<int>(*n);
  return o;
}

// The listing's options line, with the part's settings over it.
settings conversion_settings(const part_settings& s, const listing::listing_options& given, std::string_view listing,
                             const std::string& file) {
  listing::listing_options line;
  if (std::optional<listing::options_line> o = listing::read_options_line(listing)) {
    if (!o->problems.empty()) {
      std::string m = listing::problem_message(file, listing, o->problems.front());
      m.pop_back();
      fail(m);
    }
    line = o->options;
  }
  if (!given.labels && !line.labels && (s.has("start") || s.has("step")))
    s.fail("start= and step= are for labels mode: add labels");
  settings how = listing::settings_of(listing::overlaid(line, given));
  how.form = output_form::raw;
  return how;
}

stored_program from_listing(const part_word& part, const part_settings& s, const std::string& name,
                            const part_context& context) {
  listing::listing_options given = given_options(s);
  // Read whole, so that a failure to read says why, as for every part.
  std::vector<unsigned char> listing = read_file(part.file);
  std::string_view text(reinterpret_cast<const char*>(listing.data()), listing.size());
  settings how = conversion_settings(s, given, text, part.file);
  std::string line_name = s.has("name") ? std::string() : how.name;
  how.name = line_name.empty() ? name : line_name;
  // quorvane's messages name the line: they go out at their place in the file.
  warning_sink prefixed = [&](const message& m) {
    if (context.warn) context.warn(message{m.line, about_part(part.file, m)});
  };
  conversion c = convert(std::span<const unsigned char>(listing), how, prefixed);
  if (!c.ok) throw fatal_error(about_part(part.file, c.error));
  return {std::move(c.program), c.autostart, line_name};
}

// The bytes go as they are: a program that no listing gives back (line
// numbers the editor cannot make, code in its lines, hidden forms that
// differ from their digits) loads as it was saved.
stored_program from_raw(const part_word& part, const part_settings& s) {
  if (std::optional<std::string> start = s.text("autostart"); start && !start->empty() && (*start)[0] == '@')
    s.fail("autostart=@ is for a listing in labels mode; a raw program has no labels");
  int autostart = static_cast<int>(s.number("autostart", 0, max_line, "a line number").value_or(no_autostart));
  return {read_file(part.file), autostart, {}};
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
  if (!prog.name.empty()) name = prog.name;
  std::vector<unsigned char> data = prog.bytes;
  if (std::optional<std::string> file = s.text("variables")) {
    std::vector<unsigned char> variables = read_file(*file);
    data.insert(data.end(), variables.begin(), variables.end());
  }
  if (data.size() > max_program)
    fail_about(part.file, "the program and its variables take " + std::to_string(data.size()) + " bytes; at most " +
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
