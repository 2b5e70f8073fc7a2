// Rename: a label with every reference to it; a line number with every
// constant target, through the renumberer.
#include "lsp/capabilities.h"

namespace quorvane::lsp {

json prepare_rename(const document&, const json&, encoding) { return nullptr; }
json rename(const document&, const json&, encoding) { throw request_error{request_failed, "not yet"}; }

}  // namespace quorvane::lsp
