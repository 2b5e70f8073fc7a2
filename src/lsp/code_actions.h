// Code actions: the checker's fixes for the diagnostics in the range, and
// the renumberer's rewrites of the program or of the lines selected.
#pragma once

#include <string>
#include <vector>

#include "lsp/documents.h"
#include "lsp/renumbering.h"

namespace quorvane::lsp {

/// A rewrite offered: once the client has made the document's text this,
/// the renumberer's notes on it are shown with the diagnostics.
struct offered_rewrite {
  std::string text;
  json diagnostics;
};

json code_actions(const document& d, const json& params, encoding e, std::vector<offered_rewrite>& offered);

}  // namespace quorvane::lsp
