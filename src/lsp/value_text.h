// A value as the Spectrum holds it, in the fewest digits that give it
// exactly: for hover and the inlay hints.
#pragma once

#include <string>

namespace quorvane::lsp {

std::string value_text(double v);

}  // namespace quorvane::lsp
