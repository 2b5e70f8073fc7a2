#include "dap/source_map.h"

#include <algorithm>

#include "core/codes.h"
#include "core/tokens.h"

namespace quorvane::dap {

std::vector<std::size_t> statement_starts(std::span<const unsigned char> body) {
  std::vector<std::size_t> starts{0};
  bool quoted = false;
  for (std::size_t p = 0; p < body.size(); ++p) {
    unsigned char c = body[p];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == number_marker) {
      p += number_form_size;  // a hidden number or a DEF FN slot
    } else if (c == tok::rem || c == enter) {
      break;
    } else if (c == ':' || c == tok::then) {
      starts.push_back(p + 1);
    }
  }
  return starts;
}

namespace {

// The column of a byte of a text line, counted in characters from 1.
int column_of(std::string_view line_text, std::size_t at) {
  int column = 1;
  for (std::size_t i = 0; i < at && i < line_text.size(); ++i)
    if ((static_cast<unsigned char>(line_text[i]) & 0xC0) != 0x80) ++column;
  return column;
}

}  // namespace

void source_map::add(const line_report& line) {
  std::vector<std::size_t> starts = statement_starts(line.body);
  for (std::size_t k = 0; k < starts.size(); ++k) {
    std::size_t b = std::min(starts[k], line.origin.size() - 1);
    std::size_t at = line.origin[b];
    // The physical line the byte came from: the last piece that begins at or before it.
    const line_piece* piece = &line.pieces.front();
    for (const line_piece& p : line.pieces)
      if (p.offset <= at) piece = &p;
    std::size_t piece_end =
        piece + 1 < line.pieces.data() + line.pieces.size() ? (piece + 1)->offset : line.text.size();
    std::string_view text = line.text.substr(piece->offset, piece_end - piece->offset);
    places_.push_back({line.number, static_cast<int>(k + 1), piece->line, column_of(text, at - piece->offset)});
  }
}

const statement_place* source_map::find(int line, int statement) const {
  auto it = std::find_if(places_.begin(), places_.end(),
                         [&](const statement_place& p) { return p.line == line && p.statement == statement; });
  return it == places_.end() ? nullptr : &*it;
}

const statement_place* source_map::landing(int text_line, int column) const {
  const statement_place* on_line = nullptr;
  for (const statement_place& p : places_) {
    if (p.text_line < text_line) continue;
    if (p.text_line > text_line) return on_line ? on_line : &p;
    // On the line: the first statement, or the last that starts at or before the column.
    if (!on_line || (column > 0 && p.text_column <= column)) on_line = &p;
  }
  return on_line;
}

}  // namespace quorvane::dap
