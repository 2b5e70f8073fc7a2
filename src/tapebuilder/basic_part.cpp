// A BASIC part: the listing converted as quorvane converts it (its options
// line with the part's settings over it), under a
// Program header whose second parameter, the start of the variables, is
// the end of the program; behind it the variables of variables=FILE, the
// area as SAVE writes it after a RUN, when given.
#include "core/memory_map.h"
#include "listing/options_line.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/files.h"
#include "tapebuilder/parts.h"

namespace quorvane::tapebuilder {
namespace {

constexpr std::size_t max_label = 16;
constexpr std::size_t max_program = memory::ramtop_default - memory::prog_start;

// What the part's settings say of the conversion: quorvane's options,
// which win over the listing's own options line.
listing::listing_options given_options(const part_settings& s) {
  listing::listing_options o;
  if (std::optional<std::string> start = s.text("autostart"); start && !start->empty() && (*start)[0] == '@') {
    o.autostart_label = start->substr(1);
    if (o.autostart_label->empty() || o.autostart_label->size() > max_label)
      s.fail("autostart=@ takes a label of 1 to 16 characters");
  } else if (std::optional<long> n = s.number("autostart", 0, 9999, "a line number")) {
    o.autostart = static_cast<int>(*n);
  }
  o.labels = s.flag("labels");
  if (std::optional<long> n = s.number("start", 0, 9999, "a line number")) o.label_start = static_cast<int>(*n);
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

}  // namespace

built_part build_basic(const part_word& part, const part_context& context) {
  part_settings s(part);
  s.only({"name", "autostart", "labels", "start", "step", "variables", "pause", "header-pause"});
  listing::listing_options given = given_options(s);
  // Read whole, so that a failure to read says why, as for every part.
  std::vector<unsigned char> listing = read_file(part.file);
  std::string_view text(reinterpret_cast<const char*>(listing.data()), listing.size());
  settings how = conversion_settings(s, given, text, part.file);
  if (how.name.empty() || s.has("name")) how.name = header_name(s, part, context);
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
