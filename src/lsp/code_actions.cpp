#include "lsp/capabilities.h"

namespace quorvane::lsp {

json code_actions(const document&, const json&, encoding) { return json::array(); }

}  // namespace quorvane::lsp
