#include "lsp/diagnostics.h"

#include <cctype>

#include "syntax/code_names.h"
#include "syntax/source_text.h"

namespace quorvane::lsp {

namespace {

enum lsp_severity { error_severity = 1, warning_severity = 2 };

bool is_name_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The end of what a diagnostic at offset is about: the token that starts
// there, the name, or the one character.
std::size_t extent_end(const document& d, std::size_t at) {
  if (at >= d.text.size() || d.text[at] == '\n' || d.text[at] == '\r') return at;
  if (const token* t = d.facts.token_at(at); t && t->at == at && t->size > 0) return at + t->size;
  if (is_name_character(d.text[at])) {
    std::size_t end = at;
    while (end < d.text.size() && is_name_character(d.text[end])) ++end;
    return end;
  }
  return at + utf8_length(d.text, at);
}

json diagnostic_json(const document& d, const check::diagnostic& f, encoding e) {
  std::size_t from = 0, to = 0;
  if (f.line > 0 && f.line <= d.lines.lines()) {
    int l = f.line - 1;
    std::string_view line = d.lines.text_of(d.text, l);
    from = d.lines.start(l) + check::column_offset(line, f.column);
    to = f.quorvane && f.column == 1 ? d.lines.start(l) + line.size() : extent_end(d, from);
  }
  json j = {{"range", d.range(from, to, e)},
            {"severity", f.kind == check::severity::error ? error_severity : warning_severity},
            {"source", f.quorvane ? "quorvane" : "quorvane-check"},
            {"message", f.text}};
  if (std::string_view code = check::code_name(f.code); !code.empty()) j["code"] = code;
  return j;
}

}  // namespace

json diagnostics_of(const document& d, encoding e) {
  return diagnostics_of(d, check::diagnose_listing(d.text, d.facts.how), e);
}

json diagnostics_of(const document& d, const std::vector<check::diagnostic>& found, encoding e) {
  json list = json::array();
  for (const check::diagnostic& f : found) list.push_back(diagnostic_json(d, f, e));
  return {{"uri", d.uri}, {"version", d.version}, {"diagnostics", std::move(list)}};
}

}  // namespace quorvane::lsp
