// The diagnostics of a document: the checker's errors and warnings and
// quorvane's own errors, each with the range of what it is about.
#pragma once

#include "lsp/documents.h"

namespace quorvane::lsp {

/// The params of a textDocument/publishDiagnostics for the document.
json diagnostics_of(const document& d, encoding e);
/// The same for the findings given, the checker's on the document's text.
json diagnostics_of(const document& d, const std::vector<check::diagnostic>& found, encoding e);

}  // namespace quorvane::lsp
