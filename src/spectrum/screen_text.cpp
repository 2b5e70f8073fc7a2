#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// What a cell reads as.  A character or a UDG printed with INVERSE 1 is
// marked inverse; a block graphic reads the same either way (its inverse is
// another block) and a cell of nothing known has no say, so both leave the
// marking as the cells around them have it.  A cell all ink is both an
// inverse space and the full block graphic: `full` leaves that to its
// neighbours.
struct cell_reading {
  enum kind_t { plain, inverse, block, unknown, full } kind;
  std::string text;  // as drawn; for a block its escape
  int block_number = 0;
};

// The character set CHARS points at (CHARS + 256 holds the glyph of the
// space), and the ROM's own, where CHARS pointed after the ROM started.
struct fonts {
  std::uint16_t chars, udg;
};

std::optional<int> char_match(const machine& m, const glyph& cell, std::uint16_t chars, bool inverted) {
  for (int c = 32; c < 128; ++c)
    if (same(cell, glyph_at(m, std::uint16_t(chars + 8 * c)), inverted)) return c;
  return std::nullopt;
}

cell_reading read_cell(const machine& m, const glyph& cell, const fonts& f) {
  if (auto c = char_match(m, cell, f.chars, false)) return {cell_reading::plain, char_text(*c)};
  bool all_ink = same(cell, block_glyph(15), false);
  if (auto c = char_match(m, cell, f.chars, true))
    return {all_ink && *c == ' ' ? cell_reading::full : cell_reading::inverse, char_text(*c), 15};
  for (int n = 0; n < 16; ++n)
    if (same(cell, block_glyph(n), false)) return {cell_reading::block, block_escape(n), n};
  for (int inv = 0; inv < 2; ++inv)
    for (int n = 0; n < 21; ++n)
      if (same(cell, glyph_at(m, std::uint16_t(f.udg + 8 * n)), inv))
        return {inv ? cell_reading::inverse : cell_reading::plain, {'\\', char('a' + n)}};
  return {cell_reading::unknown, "\\?"};
}

// A cell all ink is an inverse space beside inverse text (the cell just
// before the run of such cells or just after it), else the full block.
void settle_full_cells(std::vector<cell_reading>& row) {
  for (std::size_t i = 0; i < row.size();) {
    if (row[i].kind != cell_reading::full) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < row.size() && row[end].kind == cell_reading::full) ++end;
    bool beside_inverse = (i > 0 && row[i - 1].kind == cell_reading::inverse) ||
                          (end < row.size() && row[end].kind == cell_reading::inverse);
    for (; i < end; ++i)
      row[i] = beside_inverse ? cell_reading{cell_reading::inverse, " "}
                              : cell_reading{cell_reading::block, block_escape(15), 15};
  }
}

// The row as quorvane's text: \| (the listing's INVERSE escape) where the
// marking changes, and at the end of a row left inverse, so that each row
// stands alone.  A block inside inverse text is written as the block that
// prints as it under INVERSE 1.
std::string row_text(const std::vector<cell_reading>& row) {
  std::string text;
  bool inverse = false;
  for (const cell_reading& c : row) {
    if ((c.kind == cell_reading::inverse) != inverse &&
        (c.kind == cell_reading::plain || c.kind == cell_reading::inverse)) {
      text += "\\|";
      inverse = !inverse;
    }
    text += c.kind == cell_reading::block && inverse ? block_escape(15 - c.block_number) : c.text;
  }
  if (inverse) text += "\\|";
  return text;
}

}  // namespace

std::string screen_text(const machine& m, std::optional<std::uint16_t> rom_chars) {
  // CHARS holds the address of the font less 256, so that the glyph of a
  // character c lies at CHARS + 8 * c.  A set whose space is not blank is
  // none (Manic Miner sets CHARS to 0): then the ROM's own is read.
  fonts f{m.peek16(sysvar::chars), m.peek16(sysvar::udg)};
  if (rom_chars && glyph_at(m, std::uint16_t(f.chars + 8 * ' ')) != glyph{}) f.chars = *rom_chars;
  std::string text;
  for (unsigned row = 0; row < display::rows; ++row) {
    std::vector<cell_reading> cells;
    for (unsigned col = 0; col < display::columns; ++col) {
      glyph cell;
      for (unsigned line = 0; line < 8; ++line) cell[line] = m.peek(cell_line_addr(row, col, line));
      cells.push_back(read_cell(m, cell, f));
    }
    settle_full_cells(cells);
    text += row_text(cells) + '\n';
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
