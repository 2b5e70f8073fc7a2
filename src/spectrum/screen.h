// The Spectrum's display read back: as text, cell by cell, as the 6912
// bytes of screen memory, and as a picture with its border.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "media/picture.h"
#include "spectrum/machine.h"

namespace quorvane::spectrum {

/// The 24 rows of 32 cells as quorvane's text: each 8x8 cell is matched,
/// as drawn or inverted, against the character set that CHARS points at,
/// then the 16 block graphics, then the 21 UDGs that UDG points at.  Block
/// graphics and UDGs come out as quorvane's escapes (\:: \a), © as \*, the
/// backslash as \\, and a cell that matches nothing as \?.  Characters and
/// UDGs printed with INVERSE 1 read as themselves between \| and \| (the
/// listing's escape that turns INVERSE on and off); a cell all ink is an
/// inverse space beside inverse text, else the block \::.  A character set
/// whose space is not blank is none: then `rom_chars` (CHARS as the ROM set
/// it when it started) is read instead, where it is known.  Each row ends
/// in a newline; trailing spaces are kept.
std::string screen_text(const machine& m, std::optional<std::uint16_t> rom_chars = std::nullopt);

/// The display file and attributes as they lie in memory, 6912 bytes: the
/// SCREEN$ file form.
std::span<const std::uint8_t> screen_memory(const machine& m);
std::string screen_bytes(const machine& m);

/// The display as a television shows it: 32 pixels of border around the
/// paper, each pixel `scale` wide and high; FLASH cells in the phase the
/// ULA shows at this frame when `flashing`, else as not flashing.
media::indexed_image screen_picture(const machine& m, unsigned scale, bool flashing);

/// The picture at scale 2 (640x512) as a PNG, FLASH as not flashing.
std::string screen_png(const machine& m);

}  // namespace quorvane::spectrum
