#include "lsp/positions.h"

#include <algorithm>

namespace quorvane::lsp {

std::size_t utf8_length(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = b < 0xC2 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 1;
  if (n == 1 || i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

int utf16_width(std::string_view s, std::size_t i) { return utf8_length(s, i) == 4 ? 2 : 1; }

line_index::line_index(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts_.push_back(i + 1);
}

std::string_view line_index::text_of(std::string_view text, int line) const {
  std::size_t from = start(line);
  bool ended = line + 1 < lines();  // by an LF
  std::size_t to = ended ? start(line + 1) - 1 : text.size();
  if (ended && to > from && text[to - 1] == '\r') --to;
  return text.substr(from, to - from);
}

int line_index::line_of(std::size_t offset) const {
  return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin()) - 1;
}

std::size_t line_index::offset_of(std::string_view text, position p, encoding e) const {
  if (p.line < 0) return 0;
  if (p.line >= lines()) return text.size();
  std::string_view line = text_of(text, p.line);
  std::size_t at = 0;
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
