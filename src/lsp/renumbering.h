// The renumberer run on a document, for rename and the code actions: the
// new text as one edit, and the renumberer's notes kept, to be shown as
// diagnostics once the client has applied that edit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lsp/documents.h"
#include "quorvane/renumber.h"

namespace quorvane::lsp {

/// A renumbering done: the text it gives, and what it said about the text
/// it was given.
struct renumbered {
  std::string text;
  std::vector<renumber::note> notes;
};

/// Renumbers the document; a request_error with the renumberer's message
/// when it refuses.
renumbered renumber_document(const document& d, renumber::request how);

/// The edit that replaces the whole text of the document by text.
json whole_text_edit(const document& d, const std::string& text, encoding e);

/// The notes of a renumbering, as diagnostics on the text it gave (the
/// lines are the same; a column is counted from its line's end, since only
/// line numbers in front of it changed).
json notes_as_diagnostics(const document& before_text, const renumbered& r, const document& after, encoding e);

}  // namespace quorvane::lsp
