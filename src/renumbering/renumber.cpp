#include "quorvane/renumber.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/chars.h"
#include "core/diag.h"
#include "listing/options_line.h"
#include "renumbering/modes.h"

namespace quorvane::renumber {

note moved_note(const source_text& source, std::size_t at, const std::string& what, int value, const target& t,
                const std::string& now) {
  std::string n = std::to_string(value);
  if (t.line < 0)
    return source.note_at(at, false, what + " " + n + " is past the last line; it is now " + now + ", past it still");
  return source.note_at(at, false,
                        "there is no line " + n + ": " + what + " went on at the next line, " + std::to_string(t.line) +
                            "; the target is now " + now);
}

std::vector<autostart_word> autostart_lines(const listing::options_line& o) {
  std::vector<autostart_word> found;
  auto add = [&](std::size_t begin, std::string_view value) {
    if (value.empty() || value.size() > 5) return;
    int n = 0;
    for (char c : value) {
      if (!is_digit(static_cast<unsigned char>(c))) return;
      n = n * 10 + (c - '0');
    }
    found.push_back({begin, begin + value.size(), n});
  };
  for (std::size_t i = 0; i < o.words.size(); ++i) {
    const std::string& w = o.words[i].text;
    if (w.size() < 2 || w[0] != '-' || w[1] == '-') continue;
    // Switches may be bundled; a letter that takes a value takes the rest
    // of its word, or else the next word.
    for (std::size_t k = 1; k < w.size(); ++k) {
      if (!listing::takes_value(w[k])) continue;
      bool glued = k + 1 < w.size();
      // Digits as written, never quoted, are rewritten in place.
      auto plain = [&](const listing::option_word& word) { return word.end - word.begin == word.text.size(); };
      if (w[k] == 'a') {
        if (glued && plain(o.words[i]))
          add(o.words[i].begin + k + 1, std::string_view(w).substr(k + 1));
        else if (!glued && i + 1 < o.words.size() && plain(o.words[i + 1]))
          add(o.words[i + 1].begin, o.words[i + 1].text);
      }
      if (!glued) ++i;
      break;
    }
  }
  return found;
}

void check_converts(const std::string& text, const settings& how, const char* what) {
  conversion c = convert(text, how);
  if (!c.ok) fatal("the %s listing would not convert: %s", what, printed(c.error).c_str());
}

namespace {

outcome run_mode(const source_text& source, const request& how) {
  switch (how.how) {
    case mode::renumber:
      return renumber_lines(source, how);
    case mode::to_labels:
      return to_labels(source, how);
    case mode::to_numbers:
      return to_numbers(source, how);
    case mode::move:
      return move_lines(source, how);
  }
  fatal("no such way of renumbering\n");
}

// The first line of program text begins with a digit in line-number mode,
// never in labels mode.
bool reads_as_labels(const source_text& source) {
  for (int l = 1; l <= source.line_count(); ++l) {
    std::string_view t = source.line_text(l);
    if (t.empty() || t.front() == '#') continue;
    std::size_t p = 0;
    while (p < t.size() && is_white(static_cast<unsigned char>(t[p]))) ++p;
    if (p < t.size()) return !is_digit(static_cast<unsigned char>(t[p]));
  }
  return false;
}

}  // namespace

namespace {

// A listing is text: a byte-order mark would be read as program text, and
// a NUL byte is in no listing (a tape or a program image holds them).
void check_is_listing(std::string_view listing) {
  if (listing.starts_with("\xEF\xBB\xBF"))
    fatal("the listing begins with a byte-order mark (EF BB BF), which quorvane would read as program text\n");
  if (listing.find('\0') != std::string_view::npos)
    fatal("this is no listing: it holds NUL bytes (a tape or a program image? quorvane-list lists those)\n");
}

}  // namespace

settings listing_settings(std::string_view listing) {
  std::optional<listing::options_line> o = listing::read_options_line(listing);
  settings s = o ? listing::settings_of(o->options) : settings{};
  s.labels = s.labels || reads_as_labels(source_text(listing));
  return s;
}

outcome renumber(std::string_view listing, const request& how) {
  try {
    check_is_listing(listing);
    outcome out = run_mode(source_text(listing), how);
    // In the order of the text; what concerns the whole listing last.
    std::stable_sort(out.notes.begin(), out.notes.end(), [](const note& a, const note& b) {
      auto key = [](const note& n) { return std::pair(n.line == 0 ? INT_MAX : n.line, n.column); };
      return key(a) < key(b);
    });
    return out;
  } catch (const fatal_error& e) {
    outcome o;
    o.error = e.what();
    o.problem = e.msg;
    return o;
  }
}

}  // namespace quorvane::renumber
