// Go to definition and find references, for line numbers and labels.
#include "lsp/navigation.h"

#include "lsp/capabilities.h"
#include "lsp/variables.h"

namespace quorvane::lsp {

// Compares start offsets of tokens, so any offset inside a token gives the same answer. Targets
// are tried first, then label definitions, then line heads; a number that starts none of them,
// such as a plain value in an expression, names no line.
std::optional<named_line> line_named_at(const analysis& a, std::size_t offset) {
  const token* t = a.token_at(offset);
  if (!t || (t->kind != token_kind::label && t->kind != token_kind::number && t->kind != token_kind::line_number))
    return std::nullopt;
  named_line n{nullptr, -1, -1, t->at, t->size};
  for (const line_target& g : a.targets)
    if (g.at == t->at) {
      n.label = g.label;
      n.number = g.label >= 0 ? a.labels[static_cast<std::size_t>(g.label)].line : g.number;
      n.line = a.line_reached(n.number);
      return n;
    }
  for (std::size_t k = 0; k < a.labels.size(); ++k)
    if (a.labels[k].at == t->at) {
      n.label = static_cast<int>(k);
      n.number = a.labels[k].line;
      n.line = a.line_reached(n.number);
      return n;
    }
  for (const program_line& l : a.lines)
    if (l.head == t->at && l.head_size > 0 && t->kind == token_kind::line_number) {
      n.number = l.number;
      // Points into the analysis, so the result must not outlive it.
      n.line = &l;
      return n;
    }
  return std::nullopt;
}

std::vector<const line_target*> targets_of(const analysis& a, const named_line& n) {
  std::vector<const line_target*> found;
  for (const line_target& g : a.targets) {
    // Labels match by index, numbers by the line they reach, so GO TO 15 and GO TO 20 count as the
    // same when both land on 20. A number that reaches no line matches nothing.
    bool same = n.label >= 0 ? g.label == n.label : g.label < 0 && n.line && a.line_reached(g.number) == n.line;
    if (same) found.push_back(&g);
  }
  return found;
}

namespace {

json location(const document& d, std::size_t from, std::size_t to, encoding e) {
  return {{"uri", d.uri}, {"range", d.range(from, to, e)}};
}

// Where a named line is defined: the label's definition, or the line's
// number (the whole line when it has none to show).
json definition_of(const document& d, const named_line& n, encoding e) {
  if (n.label >= 0) {
    // The label index also selects the definition, so the range is the same whether the cursor was
    // on a reference or on the definition itself. The extra 1 below covers the character in front
    // of the name.
    const label_definition& def = d.facts.labels[static_cast<std::size_t>(n.label)];
    return location(d, def.at, def.at + 1 + def.name.size(), e);
  }
  if (!n.line) return nullptr;
  if (n.line->head_size == 0) return location(d, n.line->start, n.line->end, e);
  return location(d, n.line->head, n.line->head + n.line->head_size, e);
}

}  // namespace

json definition(const document& d, const json& params, encoding e) {
  std::size_t at = position_param(d, params, e);
  // Variables are tried first; only when none stands here is the token looked up as a line name.
  if (std::optional<variable_here> v = variable_at(d, at)) return variable_definition(d, *v, e);
  std::optional<named_line> n = line_named_at(d.facts, at);
  return n ? definition_of(d, *n, e) : json(nullptr);
}

json references(const document& d, const json& params, encoding e) {
  std::size_t at = position_param(d, params, e);
  bool declaration = params.contains("context") && params["context"].is_object() &&
                     params["context"].value("includeDeclaration", false);
  if (std::optional<variable_here> v = variable_at(d, at)) return variable_references(d, *v, declaration, e);
  std::optional<named_line> n = line_named_at(d.facts, at);
  json found = json::array();
  if (!n) return found;
  if (declaration) {
    json def = definition_of(d, *n, e);
    // The definition goes in front of the references, and is skipped when the number reaches no
    // line.
    if (!def.is_null()) found.push_back(def);
  }
  for (const line_target* g : targets_of(d.facts, *n)) found.push_back(location(d, g->at, g->at + g->size, e));
  return found;
}

}  // namespace quorvane::lsp
