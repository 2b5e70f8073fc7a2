// Completion: keywords by their first letters, in the case the user types;
// labels behind '@'; the program's line numbers behind a jump keyword;
// in an expression the program's variables and the functions alone.
#include <cctype>
#include <functional>

#include "core/keywords.h"
#include "core/tokens.h"
#include "lsp/capabilities.h"
#include "lsp/keyword_help.h"
#include "lsp/line_tokens.h"
#include "lsp/variables.h"

namespace quorvane::lsp {

namespace {

enum item_kind { value_kind = 12, keyword_kind = 14, reference_kind = 18 };

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The spelling in the case of what was typed: lower case, capitals, or a
// capital first.
std::string in_case_of(std::string_view typed, std::string_view spelling) {
  std::string s(spelling);
  bool all_upper = !typed.empty(), first_upper = !typed.empty() && std::isupper(static_cast<unsigned char>(typed[0]));
  // Characters that are not lower case count as capitals, so a single P already asks for capitals:
  // P gives PRINT, Pr gives Print, pr leaves the spelling as it is.
  for (char c : typed) all_upper = all_upper && !std::islower(static_cast<unsigned char>(c));
  for (std::size_t i = 0; i < s.size(); ++i)
    if (all_upper || (first_upper && i == 0)) s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
  return s;
}

// The edit replaces [from, to), the part already typed, so the label is written whole and in its
// own case.
json item(const document& d, std::string label, int kind, std::string detail, std::size_t from, std::size_t to,
          encoding e) {
  return {{"label", label},
          {"kind", kind},
          {"detail", std::move(detail)},
          {"textEdit", {{"range", d.range(from, to, e)}, {"newText", label}}}};
}

void keywords(const document& d, std::size_t from, std::size_t at, json& items, encoding e,
              const std::function<bool(unsigned char)>& wanted = nullptr) {
  std::string_view typed = std::string_view(d.text).substr(from, at - from);
  std::string lower;
  // The typed part is lowered because it is compared with the table's spelling; its own case
  // matters again when the item is spelled.
  for (char c : typed) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int pair = 0; pair < keyword_pairs; ++pair) {
    auto code = static_cast<unsigned char>(token_code(pair));
    std::string_view spelling = tokens[2 * pair];
    // An empty typed part matches every spelling, which leaves the choice to wanted. Keywords that
    // do not begin with a letter are left out.
    if (!spelling.starts_with(lower) || !is_letter(spelling[0]) || (wanted && !wanted(code))) continue;
    const keyword_help* h = help_for(code);
    items.push_back(item(d, in_case_of(typed, spelling), keyword_kind, h ? std::string(h->syntax) : "", from, at, e));
  }
}

// Unlike keywords, labels are matched with their case as typed. The '@' lies in front of from, so
// the edit leaves it standing.
void labels(const document& d, std::size_t from, std::size_t at, json& items, encoding e) {
  std::string_view typed = std::string_view(d.text).substr(from, at - from);
  for (const label_definition& l : d.facts.labels)
    if (std::string_view(l.name).starts_with(typed))
      items.push_back(item(d, l.name, reference_kind, "line " + std::to_string(l.line), from, at, e));
}

void line_numbers(const document& d, std::size_t from, std::size_t at, json& items, encoding e) {
  for (const program_line& l : d.facts.lines) {
    std::string number = std::to_string(l.number);
    std::string_view text = std::string_view(d.text).substr(l.text_start, l.end - l.text_start);
    // The comparison is by leading digits, not by value: 2 typed offers 20 and 200 but not 120.
    if (number.starts_with(std::string_view(d.text).substr(from, at - from)))
      items.push_back(item(d, number, value_kind, std::string(text), from, at, e));
  }
}

// Is the keyword in front of from, behind spaces, one that takes a line?
bool behind_jump(const document& d, std::size_t from) {
  std::size_t p = from;
  while (p > 0 && d.text[p - 1] == ' ') --p;
  // At least one space must separate the keyword from the typed part; without one there is nothing
  // to skip and the answer is no.
  if (p == from || p == 0) return false;
  const token* t = d.facts.token_at(p - 1);
  // The token must end exactly where the spaces begin, so a token that reaches into them does not
  // count.
  if (!t || t->kind != token_kind::keyword || t->at + t->size != p) return false;
  return names_a_line(t->code);
}

}  // namespace

json completion(const document& d, const json& params, encoding e) {
  std::size_t at = position_param(d, params, e);
  json items = json::array();
  std::size_t line_start = d.lines.start(d.lines.line_of(at));
  // A cursor right at the start of a string or comment is still outside it, hence t->at < at;
  // further in, nothing is offered.
  if (const token* t = d.facts.token_at(at);
      t && t->at < at && (t->kind == token_kind::string || t->kind == token_kind::comment))
    return items;
  std::size_t from = at;
  // Goes back over letters and digits to the start of the word, never past the line's start.
  while (from > line_start &&
         (is_letter(d.text[from - 1]) || std::isdigit(static_cast<unsigned char>(d.text[from - 1]))))
    --from;
  // The place is asked for at from, so that the half-typed word does not count towards what is
  // expected there.
  completion_place p = completion_place_at(d, from);
  bool input_line = p.what == wanted::variable && p.command == tok::line;  // LINE names no line there
  if (d.facts.how.labels && from > line_start && d.text[from - 1] == '@') {
    // The order of these cases matters: '@' in labels mode comes before everything else, and a
    // jump keyword before the expression cases, so that line numbers are offered there instead of
    // variables.
    labels(d, from, at, items, e);
  } else if (!input_line && behind_jump(d, from)) {
    line_numbers(d, from, at, items, e);
  } else if (p.what == wanted::operand || p.what == wanted::variable || p.what == wanted::function_name) {
    variable_items(d, p, from, at, items, e);
    // Functions are added where an operand is wanted, but not where a variable or a function name
    // is.
    if (p.what == wanted::operand)
      keywords(d, from, at, items, e, [&](unsigned char c) { return is_function_keyword(c, p.print_items); });
  } else if (from < at && is_letter(d.text[from])) {
    // Elsewhere keywords wait for a first letter; with nothing typed, or a word starting with a
    // digit, the list stays empty.
    keywords(d, from, at, items, e);
  }
  return items;
}

}  // namespace quorvane::lsp
