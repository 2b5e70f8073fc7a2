/*
 * Reads the options line at the top of a listing and works out the settings the listing was
 * written with. find_options_line splits the line into words kept as byte offsets, so the lookups
 * must be given the same text again. index_of underlies the other lookups, and listing_settings
 * uses them, falling back on the look of the program text.
 */
#include "renumbering/options_line.h"

#include <charconv>

#include "core/chars.h"
#include "renumbering/renumber.h"

namespace quorvane::renumber {
namespace {

constexpr std::string_view command = "# quorvane";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The end of the shell word that begins at `at`: quorvane-list quotes a
// name in single quotes, or in double quotes around $(printf '...').
std::size_t word_end(std::string_view line, std::size_t at) {
  // Quotes do not end a word, only a blank outside them does: 'it'\''s' is one word made of three
  // pieces.
  while (at < line.size() && !is_blank(line[at])) {
    char quote = line[at];
    if (quote == '\'' || quote == '"') {
      std::size_t close = line.find(quote, at + 1);
      // Only in double quotes can a backslash keep a quote from closing; in single quotes it is an
      // ordinary character.
      while (quote == '"' && close != std::string_view::npos && line[close - 1] == '\\')
        close = line.find(quote, close + 1);
      // An unclosed quote takes the rest of the line into the word.
      at = close == std::string_view::npos ? line.size() : close + 1;
    } else {
      // A backslash takes the next character with it, even a blank; as the last character it
      // counts alone, so the offset never passes the line's end.
      at += quote == '\\' && at + 1 < line.size() ? 2 : 1;
    }
  }
  return at;
}

}  // namespace

std::vector<option_word> shell_words(std::string_view line, std::size_t from) {
  std::vector<option_word> words;
  for (std::size_t at = from; at < line.size();) {
    if (is_blank(line[at])) {
      ++at;
      continue;
    }
    // The word starts on a non-blank, so its end lies beyond `at` and the loop moves on.
    std::size_t end = word_end(line, at);
    words.push_back({at, end});
    at = end;
  }
  return words;
}

std::string unquoted(std::string_view word) {
  std::string w;
  for (std::size_t at = 0; at < word.size(); ++at) {
    char c = word[at];
    if (c == '\'') {
      std::size_t close = word.find('\'', at + 1);
      if (close == std::string_view::npos) close = word.size();
      w += word.substr(at + 1, close - at - 1);
      at = close;
    } else if (c == '"') {
      for (++at; at < word.size() && word[at] != '"'; ++at) {
        // In double quotes a backslash goes only before a backslash, a double quote, $ or a
        // backquote; before any other character it stays, so \n remains two characters.
        if (word[at] == '\\' && at + 1 < word.size() &&
            std::string_view("\\\"$`").find(word[at + 1]) != std::string_view::npos)
          ++at;
        w += word[at];
      }
    } else if (c == '\\' && at + 1 < word.size()) {
      w += word[++at];
    } else {
      w += c;
    }
  }
  return w;
}

std::optional<options_line> find_options_line(const source_text& source) {
  std::string_view line = source.line_text(1);
  // The command must end there or be followed by a blank, so "# quorvanes" is no options line.
  if (!line.starts_with(command) || (line.size() > command.size() && !is_blank(line[command.size()])))
    return std::nullopt;
  options_line o;
  o.end_of_command = command.size();
  o.words = shell_words(line, command.size());
  return o;  // the first line begins the text, so its offsets are the text's
}

std::optional<std::size_t> options_line::index_of(std::string_view text, std::string_view name) const {
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string_view w = word(text, i);
    if (w == name) return i;
    // Without this skip, the -l in "-n -l" would be taken for the switch when it is the value of
    // -n.
    if (w.size() == 2 && w[0] == '-' && takes_value(w[1])) ++i;  // the argument is the next word, whatever it reads
  }
  return std::nullopt;
}

std::optional<std::size_t> options_line::argument_index(std::string_view text, std::string_view name) const {
  std::optional<std::size_t> i = index_of(text, name);
  // An option that is the last word has no argument.
  if (!i || *i + 1 >= words.size()) return std::nullopt;
  return *i + 1;
}

std::optional<std::string_view> options_line::argument(std::string_view text, std::string_view name) const {
  std::optional<std::size_t> i = argument_index(text, name);
  if (!i) return std::nullopt;
  return word(text, *i);
}

std::optional<int> options_line::line_number(std::string_view text, std::string_view name) const {
  std::optional<std::string_view> w = argument(text, name);
  // Five digits at most keep the sum within 99999, so it cannot overflow an int.
  if (!w || w->empty() || w->size() > 5) return std::nullopt;
  int n = 0;
  for (char c : *w) {
    if (!is_digit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

namespace {

// The number an option's argument gives, as quorvane reads it; or `given`.
int number_of(const options_line& o, std::string_view text, std::string_view name, int given) {
  std::optional<std::string_view> w = o.argument(text, name);
  if (!w) return given;
  int n = given;
  // from_chars leaves n alone when it finds no number or one too large, so `given` stands; it
  // stops at the first other character, so "10x" gives 10.
  std::from_chars(w->data(), w->data() + w->size(), n);
  return n;
}

// The first line of program text begins with a digit in line-number mode,
// never in labels mode.
bool reads_as_labels(const source_text& source) {
  for (int l = 1; l <= source.line_count(); ++l) {
    std::string_view t = source.line_text(l);
    // Only a # in the first column is skipped here; a line of nothing but white space falls
    // through the check below and the search goes on.
    if (t.empty() || t.front() == '#') continue;
    std::size_t p = 0;
    while (p < t.size() && is_white(static_cast<unsigned char>(t[p]))) ++p;
    if (p < t.size()) return !is_digit(static_cast<unsigned char>(t[p]));
  }
  return false;
}

}  // namespace

settings listing_settings(std::string_view listing) {
  source_text source(listing);
  settings s;
  std::optional<options_line> o = find_options_line(source);
  // The -l switch settles it; without it the first line of program text decides.
  s.labels = o && o->index_of(listing, "-l") ? true : reads_as_labels(source);
  if (o) {
    // The default is passed as `given`, so an absent option leaves it unchanged.
    s.label_start = number_of(*o, listing, "-s", s.label_start);
    s.label_step = number_of(*o, listing, "-i", s.label_step);
  }
  return s;
}

}  // namespace quorvane::renumber
