// Completion of the program's variables, by what the place wants: a
// statement's command at its start (the keywords, as completion.cpp gives
// them), a variable to give a value to behind LET, INPUT, READ, FOR, NEXT
// and DIM, a function's name behind FN, and in an expression the
// variables and the functions, never a command.
#include <cctype>
#include <string>

#include "core/tokens.h"
#include "lsp/variables.h"

namespace quorvane::lsp {

namespace {

using check::program_variable;
using check::variable_kind;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The keyword token that ends right at p, or nullptr.
const token* keyword_ending_at(const analysis& a, std::size_t p) {
  if (p == 0) return nullptr;
  const token* t = a.token_at(p - 1);
  return t && t->kind == token_kind::keyword && t->at + t->size == p ? t : nullptr;
}

struct statement {
  unsigned char command = 0;
  std::size_t start = 0;  // behind its command
};

// The statement that holds p: its command is the first keyword behind the
// line's number, a ':' outside strings, or THEN.
statement statement_at(const analysis& a, const document& d, const program_line& l, std::size_t p) {
  statement found{0, l.text_start};
  bool start = true;
  for (std::size_t i = l.text_start; i < p;) {
    const token* t = a.token_at(i);
    if (t && t->at == i && t->size > 0) {
      if (t->kind == token_kind::keyword) {
        if (start) found = {t->code, t->at + t->size};
        start = t->code == tok::then;
      }
      i = t->at + t->size;
      continue;
    }
    if (d.text[i] == ':') start = true;
    ++i;
  }
  return found;
}

// The last character in front of p that is no blank, or 0.
char before(const document& d, std::size_t p, std::size_t limit) {
  while (p > limit && is_blank(d.text[p - 1])) --p;
  return p > limit ? d.text[p - 1] : 0;
}

bool is_string(const program_variable& v) {
  return v.kind == variable_kind::string || v.kind == variable_kind::string_array;
}

// Does the place hold a string: the operand of LEN, VAL or CODE, the
// right of a "+", "=" or comparison whose left is a string, LET of a
// string?
bool wants_string(const document& d, const program_line& l, std::size_t p, const statement& s, const token* keyword) {
  if (keyword)
    return keyword->code == tok::len || keyword->code == tok::val || keyword->code == tok::code ||
           keyword->code == tok::val_dollar;
  std::size_t q = p;
  while (q > l.text_start && is_blank(d.text[q - 1])) --q;
  if (q > l.text_start && std::string_view("+=<>").find(d.text[q - 1]) != std::string_view::npos) {
    char left = before(d, q - 1, l.text_start);
    if (left == '"' || left == '$') return true;
  }
  if (s.command != tok::let) return false;
  std::size_t equals = d.text.find('=', s.start);
  return equals < p && before(d, equals, s.start) == '$';
}

completion_place place_behind_keyword(const token& t, unsigned char command) {
  switch (t.code) {
    case tok::then:
      return {wanted::statement};
    case tok::fn:
      return {wanted::function_name};
    case tok::let:
    case tok::read:
    case tok::dim:
    case tok::for_:
    case tok::next:
    case tok::input:
      return {wanted::variable, t.code};
    case tok::line:
      if (command == tok::input) return {wanted::variable, tok::line, true};
      return {wanted::operand, command};
    case tok::data:  // SAVE, LOAD and VERIFY ... DATA take an array's name
      if (command == tok::save || command == tok::load || command == tok::verify) return {wanted::variable, tok::data};
      return {wanted::operand, command};
    case tok::rnd:
    case tok::inkey:
    case tok::pi:
      return {wanted::other};  // values themselves: an operator follows
    default:
      return {wanted::operand, command};
  }
}

bool offered(const program_variable& v, const completion_place& p, int line_number) {
  if (p.what == wanted::function_name) return v.kind == variable_kind::function;
  if (v.kind == variable_kind::function) return false;
  if (v.kind == variable_kind::parameter) return p.what == wanted::operand && v.function_line == line_number;
  if (p.what == wanted::operand) return true;
  switch (p.command) {
    case tok::line:  // INPUT LINE
      return is_string(v);
    case tok::for_:
    case tok::next:
      return v.kind == variable_kind::number && v.name.size() == 1;
    case tok::dim:
    case tok::data:
      return v.kind == variable_kind::numeric_array || v.kind == variable_kind::string_array;
    default:
      return true;
  }
}

std::string detail_of(const program_variable& v) {
  std::string kind = check::kind_name(v);
  for (const check::variable_occurrence& o : v.occurrences)
    if (o.role == check::variable_role::dim) return kind + " " + v.name + o.bounds;
  const check::variable_occurrence* first = v.first_assignment();
  if (!first) return kind + ", given no value";
  if (first->program_line < 0) return kind + ", saved";
  return kind + ", line " + std::to_string(first->program_line);
}

}  // namespace

completion_place completion_place_at(const document& d, std::size_t from) {
  const program_line* l = d.facts.line_at(from);
  if (!l || from <= l->text_start) return {wanted::statement};
  std::size_t p = from;
  while (p > l->text_start && is_blank(d.text[p - 1])) --p;
  if (p <= l->text_start) return {wanted::statement};
  statement s = statement_at(d.facts, d, *l, p);
  unsigned char command = s.command;
  completion_place place;
  const token* keyword = keyword_ending_at(d.facts, p);
  char c = d.text[p - 1];
  if (keyword) {
    place = place_behind_keyword(*keyword, command);
  } else if (c == ':') {
    return {wanted::statement};
  } else if (std::string_view("=+-*/^<>(,;'").find(c) != std::string_view::npos) {
    bool list = c == ',' || c == ';' || c == '\'';
    place = {list && (command == tok::read || command == tok::input) ? wanted::variable : wanted::operand, command};
  } else {
    return {wanted::other};
  }
  place.strings_first = place.strings_first || (place.what == wanted::operand && wants_string(d, *l, from, s, keyword));
  place.print_items = command == tok::print || command == tok::lprint || command == tok::input;
  return place;
}

bool is_function_keyword(unsigned char code, bool print_items) {
  if (code == tok::at || code == tok::tab) return print_items;
  return code >= tok::rnd && code <= tok::bin;
}

void variable_items(const document& d, const completion_place& p, std::size_t from, std::size_t at, json& items,
                    encoding e) {
  std::string typed;
  for (char c : std::string_view(d.text).substr(from, at - from))
    typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const program_line* l = d.facts.line_at(from);
  int line_number = l ? l->number : -1;
  enum { function_kind = 3, variable_kind_ = 6 };
  for (const program_variable& v : d.facts.variables) {
    if (!offered(v, p, line_number) || !std::string_view(v.name).starts_with(typed)) continue;
    // The word being typed reads as a variable of its own: no completion of itself.
    if (v.occurrences.size() == 1 && offset_of(d, v.occurrences[0].place) == from) continue;
    bool first = !p.strings_first || is_string(v);
    items.push_back({{"label", v.kind == variable_kind::function ? v.name : v.shown()},
                     {"kind", v.kind == variable_kind::function ? function_kind : variable_kind_},
                     {"detail", detail_of(v)},
                     {"sortText", (first ? "0" : "1") + v.name},
                     {"textEdit", {{"range", d.range(from, at, e)}, {"newText", v.name}}}});
  }
}

}  // namespace quorvane::lsp
