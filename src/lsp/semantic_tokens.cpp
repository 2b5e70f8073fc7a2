// Semantic tokens: every keyword, number, string, escape, label, line
// number and comment, so that an editor colours a listing as quorvane
// reads it, with no grammar of its own.
#include "lsp/capabilities.h"

namespace quorvane::lsp {

namespace {

// ORDER LEGEND: the legend's types, as type_index gives them.  The
// protocol's own names, so that every theme has a colour for them: an
// escape is coloured as a regular expression's escapes are, a label as a
// function, a line number as a number.
constexpr const char* legend_types[] = {"keyword", "number", "string", "regexp", "function", "comment"};
enum modifier { declaration = 1 };

int type_index(token_kind k) {
  switch (k) {
    case token_kind::keyword:
      return 0;
    case token_kind::number:
      return 1;
    case token_kind::line_number:
      return 1;
    case token_kind::string:
      return 2;
    case token_kind::escape:
      return 3;
    case token_kind::label:
      return 4;
    case token_kind::comment:
      return 5;
  }
  return 0;
}

bool is_declaration(const analysis& a, const token& t) {
  if (t.kind == token_kind::line_number) return true;
  if (t.kind != token_kind::label) return false;
  for (const label_definition& l : a.labels)
    if (l.at == t.at) return true;
  return false;
}

}  // namespace

json semantic_tokens_legend() { return {{"tokenTypes", legend_types}, {"tokenModifiers", {"declaration"}}}; }

json semantic_tokens(const document& d, encoding e) {
  std::vector<int> data;
  position last;
  for (const token& t : d.facts.tokens) {
    if (t.size == 0) continue;
    position from = d.lines.position_of(d.text, t.at, e);
    std::size_t line_end = d.lines.start(from.line) + d.lines.text_of(d.text, from.line).size();
    position to = d.lines.position_of(d.text, std::min(t.at + t.size, line_end), e);  // one line at most
    if (to.character <= from.character) continue;
    int delta_line = from.line - last.line;
    data.insert(data.end(),
                {delta_line, delta_line ? from.character : from.character - last.character,
                 to.character - from.character, type_index(t.kind), is_declaration(d.facts, t) ? declaration : 0});
    last = from;
  }
  return {{"data", data}};
}

}  // namespace quorvane::lsp
