// The line encoder: the text of one line, tokenised, becomes its line body
// as the Spectrum stores it.
#pragma once

#include <cstddef>

#include "translate/line_context.h"

namespace quorvane {

/// The block-graphics patterns; pattern i is the character 128 + i.  The
/// first character is the left half of the cell, the second the right: a
/// space is empty, ' the upper quarter, . the lower quarter, : both.
extern const char* const lookup[16];

/// Encodes the text at ctx.buf[text] into ctx.body; returns the body's
/// length, its final ENTER (0x0D) included.
std::size_t encode_line(line_context& ctx, std::size_t text);

/// The block graphic named by the two characters behind the backslash at
/// ctx.buf[p]; an invalid pair is a fatal error.
unsigned char block_graphic_code(const line_context& ctx, std::size_t p);

}  // namespace quorvane
