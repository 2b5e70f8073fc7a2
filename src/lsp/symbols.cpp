// Document symbols: the labels, and the lines that begin with a REM, which
// programs use as headings.
#include "core/tokens.h"
#include "lsp/capabilities.h"

namespace quorvane::lsp {

namespace {

// These are the language server protocol's own SymbolKind numbers, sent as they are, so they must
// not be renumbered.
enum symbol_kind { namespace_kind = 3, function_kind = 12 };

json symbol(const document& d, std::string name, std::string detail, int kind, std::size_t from, std::size_t to,
            std::size_t name_from, std::size_t name_to, encoding e) {
  return {{"name", std::move(name)},
          {"detail", std::move(detail)},
          {"kind", kind},
          {"range", d.range(from, to, e)},
          {"selectionRange", d.range(name_from, name_to, e)}};
}

// The comment of a line whose first statement is a REM, trimmed; "" for none.
const token* heading_of(const analysis& a, const program_line& l) {
  const token* t = a.first_token_from(l.text_start);
  if (!t || t->kind != token_kind::keyword || t->code != tok::rem) return nullptr;
  // The comment has to begin exactly where REM ends; a REM with nothing behind it has no such
  // token and gives nullptr.
  const token* c = a.token_at(t->at + t->size);
  return c && c->kind == token_kind::comment && c->at == t->at + t->size ? c : nullptr;
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

json document_symbols(const document& d, encoding e) {
  json found = json::array();
  // Shared by every call of labels_before, so that each label is reported once. The merge with the
  // headings relies on the labels being in text order.
  std::size_t next_label = 0;
  const auto& labels = d.facts.labels;
  auto labels_before = [&](std::size_t offset) {
    for (; next_label < labels.size() && labels[next_label].at < offset; ++next_label) {
      const label_definition& l = labels[next_label];
      // The 1 is for the '@': a label named loop at offset 10 ends at 15.
      std::size_t end = l.at + 1 + l.name.size();
      found.push_back(
          symbol(d, "@" + l.name, "line " + std::to_string(l.line), function_kind, l.at, end, l.at, end, e));
    }
  };
  for (const program_line& l : d.facts.lines) {
    const token* c = heading_of(d.facts, l);
    if (!c) continue;
    std::string name = trimmed(std::string_view(d.text).substr(c->at, c->size));
    // An empty heading is left out before labels_before runs; the labels in front of it wait for
    // the next heading or the last call.
    if (name.empty()) continue;
    // labels_before stops at labels not below its limit, so the 1 lets in a label at the very
    // start of this line, and it is listed before the heading.
    labels_before(l.start + 1);
    found.push_back(
        symbol(d, name, "line " + std::to_string(l.number), namespace_kind, l.start, l.end, c->at, c->at + c->size, e));
  }
  // Brings in the labels behind the last heading, or all of them when there is no heading.
  labels_before(d.text.size() + 1);
  return found;
}

}  // namespace quorvane::lsp
