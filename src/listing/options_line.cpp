/*
 * Turns the first line of a listing into options and back again. Reading runs from
 * read_options_line through shell_words, which splits and unquotes, to reader, which sorts the
 * words into typed fields, leftover words and problems, so a refused value does not stop the rest.
 * Writing goes through options_line_text, with shell_word doing the quoting. Between the two,
 * overlaid, settings_of and options_of merge and convert. The auto-start is either a label or a
 * line number, and the code that sets one clears the other.
 */
#include "listing/options_line.h"

#include <cstdio>

#include "core/diag.h"
#include "core/limits.h"
#include "core/settings_limits.h"
#include "listing/text_positions.h"

namespace quorvane::listing {
namespace {

constexpr std::string_view command = "# quorvane";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The end of the shell word that begins at `at`: shell_word quotes in
// single quotes, or in double quotes around $(printf '...').
std::size_t word_end(std::string_view line, std::size_t at) {
  // Quoted stretches are skipped whole, so a blank inside them does not end the word: 'my quiz'
  // with its quotes is one word of 9 bytes.
  while (at < line.size() && !is_blank(line[at])) {
    char quote = line[at];
    if (quote == '\'' || quote == '"') {
      std::size_t close = line.find(quote, at + 1);
      while (quote == '"' && close != std::string_view::npos && line[close - 1] == '\\')
        close = line.find(quote, close + 1);
      // An unclosed quote takes the rest of the line; npos + 1 would wrap to 0 and start the scan
      // again.
      at = close == std::string_view::npos ? line.size() : close + 1;
    } else {
      at += quote == '\\' && at + 1 < line.size() ? 2 : 1;
    }
  }
  return at;
}

// What printf prints for a format of octal escapes and %%, the form
// shell_word gives a name that is not printable.
std::string printed(std::string_view format) {
  std::string out;
  for (std::size_t at = 0; at < format.size(); ++at) {
    char c = format[at];
    if (c == '%' && at + 1 < format.size() && format[at + 1] == '%') {
      out += '%', ++at;
    } else if (c == '\\' && at + 1 < format.size()) {
      unsigned v = 0;
      std::size_t k = at + 1;
      // Three octal digits at most, since a fourth belongs to the text: \0071 gives byte 7 and
      // then the character 1.
      for (; k < format.size() && k < at + 4 && format[k] >= '0' && format[k] <= '7'; ++k)
        v = v * 8 + static_cast<unsigned>(format[k] - '0');
      if (k == at + 1) {
        out += format[++at];
      } else {
        // Three digits can reach 777, which is 511; the mask keeps the low eight bits, 255.
        out += static_cast<char>(v & 0xFF);
        // The loop's own ++at then lands on k, the first byte not yet read.
        at = k - 1;
      }
    } else {
      out += c;
    }
  }
  return out;
}

// Inside double quotes: a backslash keeps \ " $ ` and a $(printf '...')
// is what printf prints.
std::size_t double_quoted(std::string_view word, std::size_t at, std::string& w) {
  constexpr std::string_view printf_open = "$(printf '";
  std::size_t close = word.find('"', at + 1);
  while (close != std::string_view::npos && word[close - 1] == '\\') close = word.find('"', close + 1);
  // The result is the index of the closing quote, which the loop in unquoted steps over. With no
  // closing quote it is the word's size, and that loop ends.
  if (close == std::string_view::npos) close = word.size();
  std::string_view inside = word.substr(at + 1, close - at - 1);
  // The size test keeps one apostrophe from serving as both opening and closing: $(printf ') has
  // 11 bytes, fewer than 10 + 2, and the length computed next would wrap around.
  if (inside.starts_with(printf_open) && inside.ends_with("')") && inside.size() >= printf_open.size() + 2) {
    w += printed(inside.substr(printf_open.size(), inside.size() - printf_open.size() - 2));
    return close;
  }
  for (std::size_t k = 0; k < inside.size(); ++k) {
    // Only these four characters lose their backslash: \$ gives $, while \n keeps both bytes.
    if (inside[k] == '\\' && k + 1 < inside.size() &&
        std::string_view("\\\"$`").find(inside[k + 1]) != std::string_view::npos)
      ++k;
    w += inside[k];
  }
  return close;
}

// What a shell word says once its quotes and backslashes are read.
std::string unquoted(std::string_view word) {
  // Quoted and bare pieces are joined as they come, so 'it'\''s' yields it, then an apostrophe,
  // then s.
  std::string w;
  for (std::size_t at = 0; at < word.size(); ++at) {
    char c = word[at];
    if (c == '\'') {
      std::size_t close = word.find('\'', at + 1);
      if (close == std::string_view::npos) close = word.size();
      w += word.substr(at + 1, close - at - 1);
      at = close;
    } else if (c == '"') {
      at = double_quoted(word, at, w);
    } else if (c == '\\' && at + 1 < word.size()) {
      w += word[++at];
    } else {
      w += c;
    }
  }
  return w;
}

// Bytes that stand for themselves in a bare shell word.
bool bare_shell_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("._,+-/:%@=").find(static_cast<char>(c)) != std::string_view::npos;
}

// The words of quorvane's own refusal.
std::string refusal(message_code code) { return make_message(code).text; }

// A line number or step as the options line gives it: digits alone.
std::optional<long long> digits_of(std::string_view w) {
  // Nine digits give at most 999999999, which fits an int too; number relies on that for its cast.
  if (w.empty() || w.size() > 9) return std::nullopt;
  long long n = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

class reader {
 public:
  explicit reader(options_line& line) : line_(line), o_(line.options) {}

  void run() {
    const std::vector<option_word>& words = line_.words;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string& w = words[i].text;
      if (!is_options_word(w)) {
        o_.others.push_back(w);
        continue;
      }
      // Switches are taken letter by letter up to the first letter that wants an argument:
      // "-ls100" turns labels on, then hands 100 to -s.
      for (std::size_t k = 1; k < w.size(); ++k) {
        char letter = w[k];
        if (!takes_value(letter)) {
          (letter == 'l' ? o_.labels : raw_) = true;
          // -r and -t write the same field, so the later one on the line wins.
          if (letter == 'r') o_.form = output_form::raw;
          continue;
        }
        if (k + 1 < w.size()) {
          value(letter, w.substr(k + 1), words[i].begin, std::nullopt, w);
        } else if (i + 1 < words.size()) {
          // Stepping i here keeps the argument from being read as an option itself: in "-n -l" the
          // name is "-l" and labels stay off.
          ++i;
          value(letter, words[i].text, words[i].begin, i, w);
        } else {
          problem(words[i].begin, std::string("-") + letter + " has no argument");
        }
        // The argument has used up the rest of the word, so no letter in it may be read as an
        // option.
        break;
      }
    }
  }

 private:
  options_line& line_;
  listing_options& o_;
  bool raw_ = false;

  // A word of option letters that quorvane knows: "-l", "-a", "-lr", "-s100".
  static bool is_options_word(const std::string& w) {
    // An unknown letter ahead of any value letter rejects the whole word: "-lx" goes to others and
    // does not turn labels on. "-sx" passes, and its x is refused later as a number.
    if (w.size() < 2 || w[0] != '-') return false;
    for (std::size_t k = 1; k < w.size(); ++k) {
      if (takes_value(w[k])) return true;
      if (w[k] != 'l' && w[k] != 'r') return false;
    }
    return true;
  }

  void problem(std::size_t at, std::string text) { line_.problems.push_back({at, std::move(text)}); }

  // Text that is not a number and a number out of range get the same refusal. The callers assign
  // only when a value comes back, so an earlier setting survives a bad one.
  std::optional<int> number(std::string_view v, std::size_t at, bool (*in_range)(long long), message_code refused) {
    std::optional<long long> n = digits_of(v);
    if (!n || !in_range(*n)) {
      problem(at, refusal(refused));
      return std::nullopt;
    }
    return static_cast<int>(*n);
  }

  void value(char letter, const std::string& v, std::size_t at, std::optional<std::size_t> word,
             const std::string& option) {
    switch (letter) {
      case 's':
        if (auto n = number(v, at, label_start_in_range, message_code::label_start_out_of_range)) o_.label_start = n;
        break;
      case 'i':
        if (auto n = number(v, at, label_step_in_range, message_code::label_step_out_of_range)) o_.label_step = n;
        break;
      case 'a':
        autostart(v, at, word);
        break;
      case 'n':
        // A longer name is cut to max_name bytes without noting a problem.
        o_.name = v.substr(0, max_name);
        break;
      case 't':
        // The digit is cast straight to output_form, and options_line_text casts it back, so the
        // enum's numbering is part of the text format.
        if (v == "0" || v == "1" || v == "2")
          o_.form = static_cast<output_form>(v[0] - '0');
        else
          problem(at, "-t takes 0 (raw), 1 (TAP) or 2 (TZX)");
        break;
      case 'm':
        if (v == "48" || v == "128")
          o_.machine = v == "48" ? 48 : 128;
        else
          problem(at, "-m takes 48 or 128");
        break;
      default:  // -o: an output file says nothing about the listing
        o_.others.push_back(option);
        o_.others.push_back(v);
    }
  }

  void autostart(const std::string& v, std::size_t at, std::optional<std::size_t> word) {
    if (v.starts_with('@')) {
      // The @ does not count towards max_label. A label that is too long returns before any field
      // changes, so an earlier -a stands.
      if (v.size() - 1 > max_label) return problem(at, refusal(message_code::autostart_label_too_long));
      o_.autostart_label = v.substr(1), o_.autostart.reset();
    } else if (auto n = number(v, at, autostart_in_range, message_code::autostart_out_of_range)) {
      o_.autostart = n, o_.autostart_label.reset();
    }
    if (word) line_.autostart_word = word;
  }
};

void add(std::string& line, std::string_view option, const std::string& value) {
  line += ' ';
  line += option;
  line += ' ';
  line += shell_word(value).value_or("''");
}

}  // namespace

// Offsets count from the start of line, not from the offset given: in "# quorvane -l" read from
// 10, the word is [11, 13). The loop ends because word_end moves at least one byte from a byte
// that is not blank.
std::vector<option_word> shell_words(std::string_view line, std::size_t from) {
  std::vector<option_word> words;
  for (std::size_t at = from; at < line.size();) {
    if (is_blank(line[at])) {
      ++at;
      continue;
    }
    std::size_t end = word_end(line, at);
    words.push_back({at, end, unquoted(line.substr(at, end - at))});
    at = end;
  }
  return words;
}

std::optional<options_line> read_options_line(std::string_view listing) {
  std::string_view first = listing.substr(0, listing.find('\n'));
  if (first.ends_with('\r')) first.remove_suffix(1);
  // The byte behind the command must be a blank, so "# quorvane-list" is not taken for an options
  // line.
  if (!first.starts_with(command) || (first.size() > command.size() && !is_blank(first[command.size()])))
    return std::nullopt;
  options_line line;
  line.end = first.size();
  line.words = shell_words(first, command.size());
  // The words must be in place before this call. reader keeps references into line, so it must not
  // outlive it.
  reader(line).run();
  return line;
}

std::string options_line_text(const listing_options& o) {
  std::string line(command);
  if (o.labels) line += " -l";
  if (o.label_start) add(line, "-s", std::to_string(*o.label_start));
  if (o.label_step) add(line, "-i", std::to_string(*o.label_step));
  // Without this test add would write '' for a name that has no shell word, and it would read back
  // as an empty name.
  if (o.name && shell_word(*o.name)) add(line, "-n", *o.name);
  if (o.autostart_label)
    add(line, "-a", "@" + *o.autostart_label);
  else if (o.autostart)
    add(line, "-a", std::to_string(*o.autostart));
  // A raw form is written as a -t option, even when it was read from -r.
  if (o.form) add(line, "-t", std::to_string(static_cast<int>(*o.form)));
  if (o.machine) add(line, "-m", std::to_string(*o.machine));
  for (const std::string& w : o.others) line += " " + shell_word(w).value_or("''");
  return line;
}

// Labels can only be switched on here, as an unset switch in above looks the same as one left
// unsaid.
listing_options overlaid(listing_options o, const listing_options& above) {
  o.labels = o.labels || above.labels;
  if (above.label_start) o.label_start = above.label_start;
  if (above.label_step) o.label_step = above.label_step;
  // Both fields are replaced together. If -a 10 were laid over -a @start and the label stayed,
  // settings_of would prefer the label and lose the 10.
  if (above.autostart || above.autostart_label)
    o.autostart = above.autostart, o.autostart_label = above.autostart_label;
  if (above.name) o.name = above.name;
  if (above.form) o.form = above.form;
  if (above.machine) o.machine = above.machine;
  o.others.insert(o.others.end(), above.others.begin(), above.others.end());
  return o;
}

// Whatever o leaves unset keeps its value from base. The machine and the other words are not
// carried over.
settings settings_of(const listing_options& o, settings base) {
  base.labels = base.labels || o.labels;
  base.label_start = o.label_start.value_or(base.label_start);
  base.label_step = o.label_step.value_or(base.label_step);
  if (o.autostart_label)
    base.autostart_label = *o.autostart_label, base.autostart = no_autostart;
  else if (o.autostart)
    base.autostart = *o.autostart, base.autostart_label.clear();
  if (o.name) base.name = *o.name;
  if (o.form) base.form = *o.form;
  return base;
}

listing_options options_of(const settings& how) {
  const settings defaults;
  listing_options o;
  o.labels = how.labels;
  // Start and step are given only with labels on, so values set without labels are dropped.
  if (how.labels && how.label_start != defaults.label_start) o.label_start = how.label_start;
  if (how.labels && how.label_step != defaults.label_step) o.label_step = how.label_step;
  if (!how.autostart_label.empty())
    o.autostart_label = how.autostart_label;
  else if (how.autostart != no_autostart)
    o.autostart = how.autostart;
  if (!how.name.empty()) o.name = how.name;
  if (how.form != defaults.form) o.form = how.form;
  return o;
}

std::optional<std::string> shell_word(std::string_view s) {
  // Empty text must not count as bare, or the word would vanish from the line; it comes out as ''
  // below.
  bool bare = !s.empty(), printable = true;
  for (unsigned char c : s) {
    bare = bare && bare_shell_char(c);
    printable = printable && c >= 0x20 && c < 0x7F;
  }
  if (bare) return std::string(s);
  if (printable) {
    std::string w = "'";
    // An apostrophe cannot stand inside single quotes, so they are closed, \' is written and they
    // are opened again: it's becomes 'it'\''s'.
    for (char c : s) w += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return w + "'";
  }
  // s has at least one byte here, because empty text counts as printable and has already returned.
  if (s.back() == '\n') return std::nullopt;
  // printf's format string: octal escapes for everything else, which every
  // POSIX printf reads (dash's $'...' is not there to help).
  std::string w = "\"$(printf '";
  for (unsigned char c : s) {
    // printf would take a single % as the start of a conversion.
    if (c == '%') {
      w += "%%";
    } else if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\') {
      w += static_cast<char>(c);
    } else {
      // A backslash, three digits and the end zero need 5 bytes, the largest byte being \377. The
      // fixed width keeps a digit that follows in the text out of the escape.
      char oct[6];
      std::snprintf(oct, sizeof oct, "\\%03o", c);
      w += oct;
    }
  }
  return w + "')\"";
}

std::string problem_message(std::string_view file, std::string_view listing, const option_problem& p) {
  std::string_view first = listing.substr(0, listing.find('\n'));
  return std::string(file) + ":1:" + std::to_string(utf8_column(first, p.at)) + ": error: " + p.text + "\n";
}

}  // namespace quorvane::listing
