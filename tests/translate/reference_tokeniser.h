// The tokeniser as first written: one plain substring search over the line
// for every spelling of the table, in search order.  Kept as the reference
// that the fast tokeniser must match byte for byte.
#pragma once

#include <cstddef>

#include "translate/line_context.h"

namespace reference {

/// Same contract as quorvane::tokenise_keywords.
std::size_t tokenise_keywords(quorvane::line_context& ctx, std::size_t text);

}  // namespace reference
