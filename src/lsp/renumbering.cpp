/*
 * Runs the renumberer on a document under the label settings its analysis found, and shapes the
 * result for the client. A refusal leaves renumber_document as a request_error, so a caller gets
 * either a whole new text or nothing to apply. The new text then goes out as one edit, and the
 * notes are placed on it as diagnostics.
 */
#include "lsp/renumbering.h"

#include "syntax/source_text.h"

namespace quorvane::lsp {

renumbered renumber_document(const document& d, renumber::request how) {
  how.listing.labels = d.facts.how.labels;
  how.listing.label_start = d.facts.how.label_start;
  how.listing.label_step = d.facts.how.label_step;
  renumber::outcome o = renumber::renumber(d.text, how);
  if (!o.ok) {
    std::string why = o.error;
    while (!why.empty() && why.back() == '\n') why.pop_back();
    throw request_error{request_failed, why};
  }
  return {std::move(o.text), std::move(o.notes)};
}

json whole_text_edit(const document& d, const std::string& text, encoding e) {
  json edit = {{"range", d.range(0, d.text.size(), e)}, {"newText", text}};
  return {{"changes", {{d.uri, json::array({edit})}}}};
}

json notes_as_diagnostics(const document& before, const renumbered& r, const document& after, encoding e) {
  json list = json::array();
  for (const renumber::note& n : r.notes) {
    if (n.line < 1 || n.line > before.lines.lines() || n.line > after.lines.lines()) continue;
    std::string_view old_line = before.lines.text_of(before.text, n.line - 1);
    std::string_view new_line = after.lines.text_of(after.text, n.line - 1);
    // If line number 10 becomes 100 in "10 GO TO 100", offset 9 of 12 is 3 from the end, and in
    // the new 13 characters that is offset 10.
    std::size_t from_end = old_line.size() - check::column_offset(old_line, static_cast<std::size_t>(n.column));
    // The sizes are unsigned, so a new line too short for the distance falls back to its start
    // instead of wrapping.
    std::size_t at = after.lines.start(n.line - 1) + (new_line.size() > from_end ? new_line.size() - from_end : 0);
    std::size_t to = at;
    while (to < after.text.size() && after.text[to] != ':' && after.text[to] != '\n' && after.text[to] != '\r') ++to;
    list.push_back({{"range", after.range(at, to, e)},
                    {"severity", n.warning ? 2 : 3},
                    {"source", "quorvane-renumber"},
                    {"message", n.text}});
  }
  return list;
}

}  // namespace quorvane::lsp
