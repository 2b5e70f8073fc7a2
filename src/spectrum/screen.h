// The Spectrum's display read back: as text, cell by cell, as the 6912
// bytes of screen memory, and as a picture with its border.
#pragma once

#include <string>
#include <vector>

#include "spectrum/machine.h"

namespace quorvane::spectrum {

/// The 24 rows of 32 cells as quorvane's text: each 8x8 cell is matched,
/// as drawn or inverted, against the character set that CHARS points at,
/// then the 16 block graphics, then the 21 UDGs that UDG points at.  Block
/// graphics and UDGs come out as quorvane's escapes (\:: \a), © as \*, the
/// backslash as \\, and a cell that matches nothing as \?.  Each row ends
/// in a newline; trailing spaces are kept, so that every row is 32 cells.
std::string screen_text(const machine& m);

/// The display file and attributes as they lie in memory, 6912 bytes: the
/// SCREEN$ file form.
std::string screen_bytes(const machine& m);

/// The display with its border as a PNG, through libpng.
std::string screen_png(const machine& m);

}  // namespace quorvane::spectrum
