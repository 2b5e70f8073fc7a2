// The keyword tokeniser: keywords typed as words become the Spectrum's
// one-byte token codes, in place in buf and without moving any character.
#pragma once

#include <cstddef>

#include "translate/line_context.h"

namespace quorvane {

inline constexpr std::size_t no_rem = static_cast<std::size_t>(-1);

/// Replaces the keywords of the line text starting at ctx.buf[text] by their
/// codes and fill bytes.  Finds the REM statement, leaves a 0 byte at its
/// position (so that the comment is cut off from what follows) and returns
/// that position, or no_rem.  The caller stores the REM token there later.
std::size_t tokenise_keywords(line_context& ctx, std::size_t text);

}  // namespace quorvane
