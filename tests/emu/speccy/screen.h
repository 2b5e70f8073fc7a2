// Reading the Spectrum's display back: as text, cell by cell, and as an
// image.
#pragma once

#include <string>
#include <vector>

#include "machine.h"

namespace speccy {

// The 24 rows of 32 cells as UTF-8 text, trailing spaces cut.  Each 8x8
// cell is matched, as drawn or inverted, against the character set that
// the system variable CHARS points at, then against the 16 block graphics
// and the 21 user-defined graphics that UDG points at.  Block graphics
// come out as the Unicode quadrant characters, user-defined graphics as
// the circled letters A to U, the pound sign and copyright sign as
// themselves, and a cell that matches nothing as '?'.
std::vector<std::string> screen_text(const Machine& m);

// Writes the display with its border as a PNG, each Spectrum pixel as
// scale x scale pixels.  Returns false if the file cannot be written.
bool write_png(const Machine& m, const std::string& path, int scale = 2);

}  // namespace speccy
