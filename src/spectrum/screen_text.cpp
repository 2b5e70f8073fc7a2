#include <array>
#include <cstdint>

#include "spectrum/screen.h"
#include "translate/encode.h"
#include "spectrum/system_vars.h"

namespace quorvane::spectrum {
namespace {

using glyph = std::array<std::uint8_t, 8>;

// Screen memory interleaves the pixel lines: in the address 010T TLLL
// RRRC CCCC of a byte, TT is the third of the screen, RRR the character
// row within the third, LLL the pixel line within the cell and CCCCC the
// column.
std::uint16_t pixel_addr(int row, int col, int line) {
  return std::uint16_t(0x4000 | (row & 0x18) << 8 | line << 8 | (row & 7) << 5 | col);
}

glyph glyph_at(const machine& m, std::uint16_t addr) {
  glyph g;
  for (int i = 0; i < 8; ++i) g[i] = m.peek(std::uint16_t(addr + i));
  return g;
}

// Block graphic 128 + n: bit 0 of n the upper right quarter, bit 1 the
// upper left, bit 2 the lower right, bit 3 the lower left.
glyph block_glyph(int n) {
  glyph g;
  for (int i = 0; i < 8; ++i) {
    int bits = i < 4 ? n & 3 : n >> 2 & 3;
    g[i] = std::uint8_t((bits & 2 ? 0xF0 : 0) | (bits & 1 ? 0x0F : 0));
  }
  return g;
}

// quorvane's escape of a block graphic: one character per column, ' ' for
// neither quarter, '\'' the upper, '.' the lower, ':' both.
std::string block_escape(int n) { return std::string("\\") + lookup[n]; }

bool same(const glyph& a, const glyph& b, bool inverted) {
  for (int i = 0; i < 8; ++i)
    if (a[i] != (inverted ? std::uint8_t(~b[i]) : b[i])) return false;
  return true;
}

std::string char_text(int code) {
  if (code == '\\') return "\\\\";
  if (code == 0x7F) return "\\*";
  return std::string(1, char(code));
}

std::string cell_text(const machine& m, const glyph& cell, std::uint16_t chars, std::uint16_t udg) {
  // Cells as drawn first: an inverted space is all ink, like the full
  // block graphic, which it is taken for.
  for (int inv = 0; inv < 2; ++inv) {
    for (int c = 32; c < 128; ++c)
      if (same(cell, glyph_at(m, std::uint16_t(chars + 8 * c)), inv)) return char_text(c);
    for (int n = 0; n < 16; ++n)
      if (same(cell, block_glyph(n), inv)) return block_escape(n);
    for (int n = 0; n < 21; ++n)
      if (same(cell, glyph_at(m, std::uint16_t(udg + 8 * n)), inv)) return {'\\', char('a' + n)};
  }
  return "\\?";
}

}  // namespace

std::string screen_text(const machine& m) {
  // CHARS holds the address of the font less 256, so that the glyph of a
  // character c lies at CHARS + 8 * c.
  std::uint16_t chars = m.peek16(sysvar::chars), udg = m.peek16(sysvar::udg);
  std::string text;
  for (int row = 0; row < 24; ++row) {
    for (int col = 0; col < 32; ++col) {
      glyph cell;
      for (int line = 0; line < 8; ++line) cell[line] = m.peek(pixel_addr(row, col, line));
      text += cell_text(m, cell, chars, udg);
    }
    text += '\n';
  }
  return text;
}

std::string screen_bytes(const machine& m) {
  return std::string(m.memory().begin() + 0x4000, m.memory().begin() + 0x4000 + 6912);
}

}  // namespace quorvane::spectrum
