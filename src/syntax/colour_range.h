// Colour numbers written as constants that the Spectrum refuses when the
// statement runs: INK 10, BORDER 8, PRINT FLASH 2;"x".
#pragma once

#include <span>
#include <vector>

#include "syntax/check_line.h"
#include "syntax/constants.h"

namespace quorvane::check {

/// A warning for each colour number of the line's verdict that stops the
/// program: K Invalid colour, or B Integer out of range past 255.
std::vector<line_finding> colour_warnings(std::span<const unsigned char> body, const verdict& v);

}  // namespace quorvane::check
