// The requests about a document, one file each.  Each takes the document,
// the request's params and the position encoding, and gives the result
// the protocol defines; a request_error for params it cannot use.
#pragma once

#include <vector>

#include "lsp/documents.h"
#include "lsp/protocol.h"

namespace quorvane::lsp {

json hover(const document& d, const json& params, encoding e);
json definition(const document& d, const json& params, encoding e);
json references(const document& d, const json& params, encoding e);
json document_symbols(const document& d, encoding e);
json completion(const document& d, const json& params, encoding e);
json semantic_tokens(const document& d, encoding e);
json semantic_tokens_legend();
json prepare_rename(const document& d, const json& params, encoding e);
json rename(const document& d, const json& params, encoding e);
json signature_help(const document& d, const json& params, encoding e);
json folding_ranges(const document& d, const json& params, encoding e);
json inlay_hints(const document& d, const json& params, encoding e);
json code_lenses(const document& d, const json& params, encoding e);
json formatting(const document& d, const json& params, encoding e);
json range_formatting(const document& d, const json& params, encoding e);
json workspace_symbols(const std::vector<const document*>& open, const json& params, encoding e);
json document_highlight(const document& d, const json& params, encoding e);

/// The byte offset of params.position in the document.
std::size_t position_param(const document& d, const json& params, encoding e);

}  // namespace quorvane::lsp
