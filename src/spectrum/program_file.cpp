#include "spectrum/program_file.h"

#include <filesystem>

#include "core/diag.h"
#include "spectrum/snapshot_in.h"
#include "spectrum/tape_deck.h"
#include "tape/read_tape.h"

namespace quorvane::spectrum {
namespace {

// A program image is a chain of line records (number high byte first,
// below 16384; length; body) that ends exactly where the file ends.
bool is_program_image(const std::vector<unsigned char>& f) {
  std::size_t at = 0;
  while (at + 4 <= f.size()) {
    if (f[at] >= 0x40) return false;
    at += 4 + std::size_t(f[at + 2] | f[at + 3] << 8);
  }
  return !f.empty() && at == f.size();
}

std::string header_name(const std::string& file) {
  if (file == "-") return "program";
  return std::filesystem::path(file).stem().string().substr(0, 10);
}

// A listing is text: nothing below a space but tabs, line ends and form
// feeds (a NUL or another control byte is a binary file's).
bool is_text(const std::vector<unsigned char>& f) {
  for (unsigned char c : f)
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
  return true;
}

constexpr const char* kinds = "a listing, a tape, a snapshot or a program image";

[[noreturn]] void refuse(const std::string& name, const std::string& why) {
  throw fatal_error("quorvane-run: " + (name == "-" ? std::string("<stdin>") : name) + ": " + why + "\n");
}

// A TAP or TZX file that holds no block at all loads nothing.
bool empty_tape(const std::vector<unsigned char>& f) {
  auto form = tape::form_of(f);
  if (!form) return false;
  tape::tape_image t = tape::read_tape(f, *form);
  return t.blocks.empty() && t.error.empty();
}

int first_line(const std::vector<unsigned char>& image) {
  return image.size() >= 2 ? image[0] << 8 | image[1] : no_autostart;
}

// The settings of a listing: its options line with the command line's
// options over it.
settings listing_settings(std::string_view text, const std::string& name, const listing::listing_options& given) {
  listing::listing_options line;
  if (std::optional<listing::options_line> o = listing::read_options_line(text)) {
    if (!o->problems.empty())
      throw fatal_error(listing::problem_message(name == "-" ? "<stdin>" : name, text, o->problems.front()));
    line = o->options;
  }
  settings how = listing::settings_of(listing::overlaid(line, given));
  how.form = output_form::raw;
  return how;
}

}  // namespace

tape_to_load tape_of(std::vector<unsigned char> file, const std::string& name, const listing::listing_options& given,
                     const warning_sink& warn, const std::function<void(const line_report&)>& on_line) {
  if (file.empty()) refuse(name, std::string("an empty file, not ") + kinds);
  if (empty_tape(file)) refuse(name, "a tape with no blocks on it");
  if (tape_type(file, name) != 0) return {std::move(file), false, {}, false};
  if (is_snapshot(file, name)) return {std::move(file), false, {}, true};
  std::vector<unsigned char> image;
  std::vector<source_line> source;
  int start = given.autostart.value_or(no_autostart);
  if (is_program_image(file)) {
    image = std::move(file);
  } else {
    if (!is_text(file)) refuse(name, std::string("not ") + kinds);
    if (file.size() > listing_limit)
      refuse(name, "more than " + std::to_string(listing_limit) + " bytes, too long for a listing");
    std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    settings how = listing_settings(text, name, given);
    line_observer lines;
    lines.on_line = [&](const line_report& l) {
      source.push_back({l.number, l.pieces.empty() ? 0 : l.pieces[0].line});
      if (on_line) on_line(l);
    };
    conversion c = convert(std::span<const unsigned char>(file), how, warn, lines);
    if (!c.ok) throw fatal_error(c.error);
    image = std::move(c.program);
    start = c.autostart;
  }
  if (start == no_autostart) start = first_line(image);
  return {write_tape(image, output_form::tap, header_name(name), start), true, std::move(source), false};
}

}  // namespace quorvane::spectrum
