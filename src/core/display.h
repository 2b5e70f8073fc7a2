// The Spectrum's display as it lies in memory: a 256x192 bitmap whose
// pixel lines are interleaved, then one attribute byte for each 8x8 cell
// (INK, PAPER, BRIGHT, FLASH), and the fifteen colours those make.  The
// offsets count from the first byte of the screen (memory::screen_start),
// so they serve a machine's memory and a 6912-byte SCREEN$ file alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory_map.h"

namespace quorvane::display {

inline constexpr unsigned width = 256, height = 192;  // pixels
inline constexpr unsigned columns = 32, rows = 24;    // 8x8 cells
inline constexpr std::size_t attributes_start = memory::screen_start + memory::bitmap_size;
inline constexpr std::size_t attributes_size = memory::screen_size - memory::bitmap_size;

/// The offset of the byte that holds pixel (x, y), x from the left and y
/// from the top.  The address is 010T TLLL RRRC CCCC: TT the third of the
/// screen, RRR the character row within the third, LLL the pixel line
/// within the cell, CCCCC the column; so in a third the first pixel line of
/// each of the 8 character rows comes first, then the second, and so on.
constexpr std::size_t bitmap_offset(unsigned x, unsigned y) {
  return (y & 0xC0) << 5 | (y & 0x07) << 8 | (y & 0x38) << 2 | x >> 3;
}

/// The offset of pixel line `line` (0 to 7) of the cell at `row`, `column`.
constexpr std::size_t cell_line_offset(unsigned row, unsigned column, unsigned line) {
  return bitmap_offset(8 * column, 8 * row + line);
}

/// The offset of the attribute of the cell at `row`, `column`.
constexpr std::size_t attribute_offset(unsigned row, unsigned column) {
  return memory::bitmap_size + std::size_t(row) * columns + column;
}

/// The bit of pixel x in its bitmap byte: the leftmost pixel is bit 7.
constexpr std::uint8_t pixel_mask(unsigned x) { return std::uint8_t(0x80 >> (x & 7)); }

/// An attribute byte: bits 0 to 2 INK, 3 to 5 PAPER, 6 BRIGHT, 7 FLASH.
struct attribute {
  unsigned ink = 0, paper = 7;
  bool bright = false, flash = false;
};

constexpr attribute decode_attribute(std::uint8_t byte) {
  return {byte & 7u, byte >> 3 & 7u, (byte & 0x40) != 0, (byte & 0x80) != 0};
}

constexpr std::uint8_t encode_attribute(const attribute& a) {
  return std::uint8_t(a.flash << 7 | a.bright << 6 | (a.paper & 7) << 3 | (a.ink & 7));
}

/// The attribute CLS leaves: PAPER 7, INK 0.
inline constexpr std::uint8_t cls_attribute = 0x38;

/// One of the fifteen colours as an index 0 to 15: the colour number (bit 0
/// blue, bit 1 red, bit 2 green), plus 8 when BRIGHT.  BRIGHT black (8)
/// shows as black.
constexpr unsigned colour_index(unsigned colour, bool bright) { return (colour & 7) | (bright ? 8u : 0u); }

using rgb = std::array<std::uint8_t, 3>;

/// A colour as red, green and blue, as the ULA's voltages roughly show on a
/// television: BRIGHT 0 is about 85 percent of full.
constexpr rgb colour_rgb(unsigned index) {
  std::uint8_t on = index & 8 ? 0xFF : 0xD7;
  return {std::uint8_t(index & 2 ? on : 0), std::uint8_t(index & 4 ? on : 0), std::uint8_t(index & 1 ? on : 0)};
}

/// The sixteen indices' colours in order, for an indexed picture.
constexpr std::array<rgb, 16> palette() {
  std::array<rgb, 16> p{};
  for (unsigned i = 0; i < 16; ++i) p[i] = colour_rgb(i);
  return p;
}

/// The colour index of pixel (x, y) of a screen's 6912 bytes; with
/// `flash_swapped`, the FLASH cells show INK and PAPER the other way round,
/// as they do for 16 frames of every 32.
inline unsigned pixel_colour(std::span<const std::uint8_t> screen, unsigned x, unsigned y, bool flash_swapped = false) {
  attribute a = decode_attribute(screen[attribute_offset(y >> 3, x >> 3)]);
  bool ink = (screen[bitmap_offset(x, y)] & pixel_mask(x)) != 0;
  if (a.flash && flash_swapped) ink = !ink;
  return colour_index(ink ? a.ink : a.paper, a.bright);
}

}  // namespace quorvane::display
