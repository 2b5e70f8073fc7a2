#include <array>
#include <cstdint>

#include "core/display.h"
#include "core/memory_map.h"
#include "spectrum/screen.h"
#include "spectrum/system_vars.h"
#include "translate/encode.h"

namespace quorvane::spectrum {
namespace {

using glyph = std::array<std::uint8_t, 8>;

std::uint16_t cell_line_addr(unsigned row, unsigned col, unsigned line) {
  return std::uint16_t(memory::screen_start + display::cell_line_offset(row, col, line));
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
  for (unsigned row = 0; row < display::rows; ++row) {
    for (unsigned col = 0; col < display::columns; ++col) {
      glyph cell;
      for (unsigned line = 0; line < 8; ++line) cell[line] = m.peek(cell_line_addr(row, col, line));
      text += cell_text(m, cell, chars, udg);
    }
    text += '\n';
  }
  return text;
}

std::span<const std::uint8_t> screen_memory(const machine& m) {
  return std::span(m.memory()).subspan(memory::screen_start, memory::screen_size);
}

std::string screen_bytes(const machine& m) {
  auto screen = screen_memory(m);
  return std::string(screen.begin(), screen.end());
}

}  // namespace quorvane::spectrum
