#include <algorithm>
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

// A glyph's eight bytes as one number, for a table to look up.
std::uint64_t bits_of(const glyph& g) {
  std::uint64_t bits = 0;
  for (std::uint8_t b : g) bits = bits << 8 | b;
  return bits;
}

// The glyphs of a set (the 96 characters from the space, the 21 UDGs),
// read once a screen and sorted by their bits, each with its place in the
// set: a cell is looked up in a few steps, not compared with each glyph
// in turn, and of glyphs drawn alike the first in the set is found.
class glyph_table {
 public:
  glyph_table(const machine& m, std::uint16_t first, int count) {
    for (int i = 0; i < count; ++i) entries_.push_back({bits_of(glyph_at(m, std::uint16_t(first + 8 * i))), i});
    std::stable_sort(entries_.begin(), entries_.end(), [](const entry& a, const entry& b) { return a.bits < b.bits; });
  }
  std::optional<int> find(std::uint64_t bits) const {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), bits,
                               [](const entry& e, std::uint64_t b) { return e.bits < b; });
    if (at == entries_.end() || at->bits != bits) return std::nullopt;
    return at->place;
  }

 private:
  struct entry {
    std::uint64_t bits;
    int place;
  };
  std::vector<entry> entries_;
};

struct glyph_tables {
  glyph_table chars, udg;
  glyph_tables(const machine& m, const fonts& f) : chars(m, std::uint16_t(f.chars + 8 * 32), 96), udg(m, f.udg, 21) {}
};

cell_reading read_cell(const glyph& cell, const glyph_tables& t) {
  std::uint64_t bits = bits_of(cell);
  if (auto c = t.chars.find(bits)) return {cell_reading::plain, char_text(32 + *c)};
  bool all_ink = same(cell, block_glyph(15), false);
  if (auto c = t.chars.find(~bits))
    return {all_ink && *c == 0 ? cell_reading::full : cell_reading::inverse, char_text(32 + *c), 15};
  for (int n = 0; n < 16; ++n)
    if (same(cell, block_glyph(n), false)) return {cell_reading::block, block_escape(n), n};
  if (auto n = t.udg.find(bits)) return {cell_reading::plain, {'\\', char('a' + *n)}};
  if (auto n = t.udg.find(~bits)) return {cell_reading::inverse, {'\\', char('a' + *n)}};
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
  glyph_tables tables(m, f);
  std::string text;
  for (unsigned row = 0; row < display::rows; ++row) {
    std::vector<cell_reading> cells;
    for (unsigned col = 0; col < display::columns; ++col) {
      glyph cell;
      for (unsigned line = 0; line < 8; ++line) cell[line] = m.peek(cell_line_addr(row, col, line));
      cells.push_back(read_cell(cell, tables));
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
