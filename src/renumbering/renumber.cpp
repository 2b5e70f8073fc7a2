#include "quorvane/renumber.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/chars.h"
#include "core/diag.h"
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

std::vector<autostart_word> autostart_lines(const options_line& o, std::string_view text) {
  std::vector<autostart_word> found;
  for (std::size_t i = 0; i + 1 < o.words.size(); ++i) {
    std::string_view w = o.word(text, i);
    if (w.size() != 2 || w[0] != '-' || !takes_value(w[1])) continue;
    std::string_view value = o.word(text, ++i);  // the argument, whatever it reads
    if (w != "-a" || value.empty() || value.size() > 5) continue;
    int n = 0;
    bool digits = true;
    for (char c : value) {
      digits = digits && is_digit(static_cast<unsigned char>(c));
      n = n * 10 + (c - '0');
    }
    if (digits) found.push_back({o.words[i], n});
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
