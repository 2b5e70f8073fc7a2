/*
 * Works out from the source text why a label error arose, and words it again with the label named.
 * explain_label_error collects the definitions of all lines, then picks an explanation by the
 * error's code. For an undefined label it looks first for a reference that matches no definition,
 * and only when there is none for a keyword hidden inside a defined name. Names are held as views
 * into the caller's lines, so that text must outlive the search.
 */
#include "syntax/label_hints.h"

#include <algorithm>

#include "core/keywords.h"
#include "core/limits.h"

namespace quorvane::check {

namespace {

// As the converter reads a reference: a name ends at a space or control
// byte, a byte above '~', or a ':'.
bool ends_name(unsigned char c) { return c < '!' || c > '~' || c == ':'; }

std::size_t skip_white(std::string_view line, std::size_t p) {
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  return p;
}

// The label a line defines, "@name:" at its start, or "".
std::string_view defined_name(std::string_view line, std::size_t& at) {
  // Set before any return, so the caller has the offset of the first character that is not white
  // even when there is no label.
  at = skip_white(line, 0);
  if (line.empty() || line[0] == '#' || at >= line.size() || line[at] != '@') return {};
  // Only the colon ends a name here, so it may hold spaces. In "  @loop:" at is 2 and the colon 7,
  // which leaves 7 - 2 - 1 = 4 characters.
  std::size_t colon = line.find(':', at);
  return colon == std::string_view::npos ? std::string_view() : line.substr(at + 1, colon - at - 1);
}

struct definition {
  std::string_view name;
  int line;
};

std::vector<definition> definitions(const std::vector<std::string_view>& lines) {
  std::vector<definition> d;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::size_t at;
    // Nameless definitions are left out. Duplicates stay, in line order, so a search from the
    // front meets the earliest one first.
    if (std::string_view name = defined_name(lines[k], at); !name.empty()) d.push_back({name, static_cast<int>(k + 1)});
  }
  return d;
}

bool is_defined(const std::vector<definition>& d, std::string_view name) {
  return std::any_of(d.begin(), d.end(), [&](const definition& x) { return x.name == name; });
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_but_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// The keyword the tokeniser finds first in a name, in capitals, or "".
std::string keyword_in(std::string_view name) {
  // npos lies behind every real offset, so the first spelling found always replaces it.
  std::size_t best_at = std::string_view::npos, best_size = 0;
  std::string best;
  for (int k = 0; k < 2 * keyword_pairs; ++k) {
    std::string_view spelling = tokens[k];
    if (spelling.empty() || spelling.size() > name.size()) continue;
    // Only the first place of each spelling counts, hence the break. The smallest offset wins, and
    // at the same offset the longer spelling, so a short keyword does not hide a longer one that
    // begins with it.
    for (std::size_t i = 0; i + spelling.size() <= name.size(); ++i) {
      if (!same_but_case(name.substr(i, spelling.size()), spelling)) continue;
      if (i < best_at || (i == best_at && spelling.size() > best_size))
        best_at = i, best_size = spelling.size(), best = keyword_name(token_code(k / 2));
      break;
    }
  }
  return best;
}

// A reference whose name is defined as the text has it: the converter took
// it for undefined because a keyword inside the name became its token.
std::optional<label_fault> keyword_inside(std::string_view line, std::size_t from, const std::vector<definition>& d) {
  for (std::size_t p = from; (p = line.find('@', p)) != std::string_view::npos; ++p) {
    if (p > 0 && line[p - 1] == '\\') continue;
    std::size_t n = 0;
    while (p + 1 + n < line.size() && !ends_name(static_cast<unsigned char>(line[p + 1 + n]))) ++n;
    std::string_view name = line.substr(p + 1, n);
    std::string keyword = keyword_in(name);
    // Both must hold: a name without a keyword, or one that no line defines, is passed over and
    // the search goes on to the next '@'.
    if (keyword.empty() || !is_defined(d, name)) continue;
    return label_fault{p, "undefined label @" + std::string(name) + ": the keyword " + keyword +
                              " inside the name is read as its token here; give the label a name without it"};
  }
  return std::nullopt;
}

// The first reference of the line that names no label: any prefix of the
// text behind '@' that ends before a byte that ends a name may be one.
std::optional<label_fault> undefined(std::string_view line, const std::vector<definition>& d) {
  std::size_t start;
  std::string_view own = defined_name(line, start);
  // Skips the line's own definition, the 2 being its '@' and ':'. For "@loop: GO TO @end" the
  // search starts at 0 + 4 + 2 = 6, just behind the colon.
  std::size_t p = own.empty() ? 0 : start + own.size() + 2;
  for (; (p = line.find('@', p)) != std::string_view::npos; ++p) {
    if (p > 0 && line[p - 1] == '\\') continue;  // "\@" is a plain '@'
    bool found = false;
    std::size_t k = 0;
    // Goes on past the first ending byte because a defined name may contain one. With "my loop"
    // defined, "@my loop" fails at k = 2 but matches at k = 7. Names longer than max_label are not
    // tried, so a definition that is too long leaves its references undefined.
    for (; k <= max_label && p + 1 + k <= line.size(); ++k) {
      bool end = p + 1 + k == line.size() || ends_name(static_cast<unsigned char>(line[p + 1 + k]));
      if (end && is_defined(d, line.substr(p + 1, k))) found = true;
      if (p + 1 + k == line.size()) break;
    }
    if (found) continue;
    std::size_t n = 0;
    while (p + 1 + n < line.size() && !ends_name(static_cast<unsigned char>(line[p + 1 + n]))) ++n;
    std::string_view name = line.substr(p + 1, n);
    std::string text = "undefined label @" + std::string(name);
    // The first definition that fits either reason supplies the hint; if none does, the message
    // only names the label.
    for (const definition& x : d)
      if (x.name == name && x.name.size() > max_label) {
        text += ": its definition on line " + std::to_string(x.line) + " is longer than " + std::to_string(max_label) +
                " characters";
        break;
      } else if (x.name != name && same_but_case(x.name, name)) {
        text += "; labels tell case apart: @" + std::string(x.name) + " is defined";
        break;
      }
    return label_fault{p, std::move(text)};
  }
  // Every reference matched a definition as written, so the remaining explanation is a keyword
  // inside one of them.
  return keyword_inside(line, own.empty() ? 0 : start + own.size() + 2, d);
}

}  // namespace

std::optional<label_fault> explain_label_error(message_code code, const std::vector<std::string_view>& lines,
                                               int line) {
  if (line < 1 || static_cast<std::size_t>(line) > lines.size()) return std::nullopt;
  std::string_view source = lines[static_cast<std::size_t>(line) - 1];
  std::vector<definition> d = definitions(lines);
  if (code == message_code::undefined_label) return undefined(source, d);
  std::size_t at;
  std::string_view name = defined_name(source, at);
  if (code == message_code::label_too_long && name.size() > max_label)
    return label_fault{at, "the label @" + std::string(name) + " has " + std::to_string(name.size()) +
                               " characters; a label has at most " + std::to_string(max_label)};
  if (code != message_code::label_redefined) return std::nullopt;
  for (const definition& x : d)
    if (x.name == name && x.line < line)
      return label_fault{
          at, "attempt to redefine label @" + std::string(name) + ", first defined on line " + std::to_string(x.line)};
  return std::nullopt;
}

}  // namespace quorvane::check
