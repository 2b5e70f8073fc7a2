// The options line: the first line of a listing, "# quorvane -l -s 100 -i 10
// -a @start -n quiz", which holds the options of quorvane that convert the
// listing as it was meant (labels mode with its first line and step, the
// auto-start line, the tape name, the form, the machine).  quorvane-list
// writes it; every program that reads a listing takes its settings from it,
// under whatever its own command line says.  It is a comment to quorvane.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/quorvane.h"

namespace quorvane::listing {

/// What an options line says.  What it leaves unsaid stays unset, so that
/// one set of options can be laid over another.
struct listing_options {
  bool labels = false;                         // -l
  std::optional<int> label_start;              // -s LINE
  std::optional<int> label_step;               // -i STEP
  std::optional<int> autostart;                // -a LINE
  std::optional<std::string> autostart_label;  // -a @LABEL
  std::optional<std::string> name;             // -n NAME
  std::optional<output_form> form;             // -t FORM, or -r for the raw image
  std::optional<int> machine;                  // -m 48 or -m 128: the BASIC of the checker
  std::vector<std::string> others;             // the words it does not read, as they read, in order

  bool operator==(const listing_options&) const = default;
};

/// A word of the options line: the bytes [begin, end) of the text, and
/// what it says once its quotes are read.
struct option_word {
  std::size_t begin = 0, end = 0;
  std::string text;
};

/// An option that cannot be honoured: where it stands (a byte offset into
/// the first line) and why, in the words of quorvane's own refusal.
struct option_problem {
  std::size_t at = 0;
  std::string text;  // without a line end
};

struct options_line {
  std::size_t end = 0;             // the end of the line's text: its CR or LF, or the end of the listing
  std::vector<option_word> words;  // behind "# quorvane"
  listing_options options;
  std::optional<std::size_t> autostart_word;  // the index of -a's argument among the words
  std::vector<option_problem> problems;
};

/// The options line, when the listing's first line is one: "# quorvane"
/// alone or followed by a blank.  Options are read as quorvane's command
/// line reads them: switches may be bundled ("-lr"), an option's argument
/// is the rest of its word or else the next word, whatever that reads.
std::optional<options_line> read_options_line(std::string_view listing);

/// The options line that says o, without a line end: "# quorvane" and
/// the options in a fixed order (-l -s -i -n -a -t -m, then the others),
/// each word quoted as a shell reads it back.  A name that no shell word
/// gives is left out.
std::string options_line_text(const listing_options& o);

/// o with every option that above says put over it: the command line's
/// options over the options line's.
listing_options overlaid(listing_options o, const listing_options& above);

/// The conversion settings that o gives, over base.
settings settings_of(const listing_options& o, settings base = {});

/// The options of a conversion's settings, as a listing's options line
/// gives them back: what differs from quorvane's defaults.
listing_options options_of(const settings& how);

/// The word as a POSIX shell (dash included) reads it back: bare, in '...',
/// or built by printf with octal escapes.  None when no shell word gives
/// it back: command substitution drops line feeds at the end.
std::optional<std::string> shell_word(std::string_view s);

/// The shell words of line from offset `from` on, as shell_word writes
/// them: '...' quoting (an apostrophe as '\''), "$(printf '...')" and a
/// backslash that keeps the character behind it.  Each word's text is
/// what it says; a $(...) is read as printf would print it.
std::vector<option_word> shell_words(std::string_view line, std::size_t from = 0);

/// The letters of quorvane's options that take an argument ("-a 10").
inline constexpr std::string_view value_letters = "ainostm";
constexpr bool takes_value(char letter) { return value_letters.find(letter) != std::string_view::npos; }

/// "FILE:1:COL: error: TEXT\n" for a problem of the options line.
std::string problem_message(std::string_view file, std::string_view listing, const option_problem& p);

}  // namespace quorvane::listing
