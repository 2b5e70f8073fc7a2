#include "screen.h"

#include <array>

namespace speccy {

namespace {

// Screen memory interleaves the pixel lines: in the address 010T TLLL
// RRRC CCCC of a byte, TT is the third of the screen, RRR the character
// row within the third, LLL the pixel line within the cell and CCCCC the
// column.
uint16_t pixel_addr(int row, int col, int line) {
  return uint16_t(0x4000 | (row & 0x18) << 8 | line << 8 | (row & 7) << 5 | col);
}

using Glyph = std::array<uint8_t, 8>;

Glyph glyph_at(const Machine& m, uint16_t addr) {
  Glyph g;
  for (int i = 0; i < 8; ++i) g[i] = m.peek(uint16_t(addr + i));
  return g;
}

// Block graphic 128 + n: bit 0 of n the upper right quarter, bit 1 the
// upper left, bit 2 the lower right, bit 3 the lower left.
Glyph block_glyph(int n) {
  Glyph g;
  for (int i = 0; i < 8; ++i) {
    int bits = i < 4 ? n & 3 : n >> 2 & 3;
    g[i] = uint8_t((bits & 2 ? 0xF0 : 0) | (bits & 1 ? 0x0F : 0));
  }
  return g;
}

const char* const kBlocks[16] = {" ", "▝", "▘", "▀", "▗", "▐", "▚", "▜", "▖", "▞", "▌", "▛", "▄", "▟", "▙", "█"};

bool same(const Glyph& a, const Glyph& b, bool inverted) {
  for (int i = 0; i < 8; ++i)
    if (a[i] != (inverted ? uint8_t(~b[i]) : b[i])) return false;
  return true;
}

std::string name_of(int code) {
  if (code == 0x60) return "£";
  if (code == 0x7F) return "©";
  return std::string(1, char(code));
}

}  // namespace

std::vector<std::string> screen_text(const Machine& m) {
  // CHARS holds the address of the font less 256, so that the glyph of a
  // character c lies at CHARS + 8 * c; the font itself starts with the
  // space, character 32, at CHARS + 256.
  uint16_t chars = m.peek16(23606);
  uint16_t udg = m.peek16(23675);
  std::vector<std::string> rows;
  for (int row = 0; row < 24; ++row) {
    std::string text;
    for (int col = 0; col < 32; ++col) {
      Glyph cell;
      for (int line = 0; line < 8; ++line) cell[line] = m.peek(pixel_addr(row, col, line));
      std::string found = "?";
      // Cells as drawn first: an inverted space is all ink, like the full
      // block graphic, which it is taken for.
      for (int inv = 0; inv < 2 && found == "?"; ++inv)
        for (int pass = 0; pass < 3 && found == "?"; ++pass) {
          if (pass == 0) {
            for (int c = 32; c < 128 && found == "?"; ++c)
              if (same(cell, glyph_at(m, uint16_t(chars + 8 * c)), inv)) found = name_of(c);
          } else if (pass == 1) {
            for (int n = 0; n < 16 && found == "?"; ++n)
              if (same(cell, block_glyph(n), inv)) found = kBlocks[n];
          } else {
            for (int n = 0; n < 21 && found == "?"; ++n)
              if (same(cell, glyph_at(m, uint16_t(udg + 8 * n)), inv)) {
                // U+24B6 CIRCLED LATIN CAPITAL LETTER A and on, in UTF-8.
                unsigned cp = 0x24B6 + n;
                found = {char(0xE0 | cp >> 12), char(0x80 | (cp >> 6 & 0x3F)), char(0x80 | (cp & 0x3F))};
              }
          }
        }
      text += found;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

}  // namespace speccy
