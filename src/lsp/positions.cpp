/*
 * Converts between protocol positions and byte offsets by walking a single line from its start.
 * Both directions need the same text the index was built from.
 */
#include "lsp/positions.h"

#include <algorithm>

namespace quorvane::lsp {

line_index::line_index(std::string_view text) : starts_(text) {}

std::size_t line_index::offset_of(std::string_view text, position p, encoding e) const {
  if (p.line < 0) return 0;
  if (p.line >= lines()) return text.size();
  std::string_view line = text_of(text, p.line);
  std::size_t at = 0;
  // Whole characters are stepped over: for character 1 on a line that starts with a four-byte
  // character, units go from 0 to 2 and the offset lands behind it.
  for (int units = 0; at < line.size() && units < p.character;) {
    units += e == encoding::utf8 ? 1 : utf16_width(line, at);
    at += e == encoding::utf8 ? 1 : utf8_length(line, at);
  }
  return start(p.line) + at;
}

position line_index::position_of(std::string_view text, std::size_t offset, encoding e) const {
  offset = std::min(offset, text.size());
  int line = line_of(offset);
  std::size_t from = start(line);
  if (e == encoding::utf8) return {line, static_cast<int>(offset - from)};
  int units = 0;
  for (std::size_t at = from; at < offset; at += utf8_length(text, at)) units += utf16_width(text, at);
  return {line, units};
}

}  // namespace quorvane::lsp
