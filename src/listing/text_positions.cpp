/*
 * Translates between byte offsets, character columns and physical lines of a text. Both column
 * functions step through a line with utf8_length, so they agree on where each character ends.
 * line_starts searches the text for LFs once, when it is built, and later answers from its sorted
 * list of starts.
 */
#include "listing/text_positions.h"

#include <algorithm>
#include <cstring>

namespace quorvane::listing {

std::size_t utf8_length(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  // Lead bytes 0xC0 and 0xC1 could only begin an overlong sequence, so they count as single bytes;
  // that is why two-byte forms need no check for shortest form below.
  std::size_t n = b < 0xC2 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 1;
  if (n == 1 || i + n > s.size()) return 1;
  char32_t code = b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 1;
    code = code << 6 | (c & 0x3F);
  }
  bool shortest = n == 2 || (n == 3 && code >= 0x800) || (n == 4 && code >= 0x10000 && code <= 0x10FFFF);
  return shortest && !(code >= 0xD800 && code <= 0xDFFF) ? n : 1;
}

int utf16_width(std::string_view s, std::size_t i) { return utf8_length(s, i) == 4 ? 2 : 1; }

std::size_t utf8_column(std::string_view line, std::size_t offset) {
  std::size_t column = 1;
  for (std::size_t at = 0; at < offset && at < line.size(); ++column) at += utf8_length(line, at);
  return column;
}

std::size_t column_offset(std::string_view line, std::size_t column) {
  std::size_t at = 0;
  for (std::size_t k = 1; k < column && at < line.size(); ++k) at += utf8_length(line, at);
  return std::min(at, line.size());
}

line_starts::line_starts(std::string_view text) {
  // starts_ already holds 0 here, so an empty text still has one line. "a\nb\n" gives 0, 2 and 4.
  starts_.reserve(text.size() / 24 + 1);
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* p = begin; p < end;) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (!lf) break;
    p = static_cast<const char*>(lf) + 1;
    starts_.push_back(static_cast<std::size_t>(p - begin));
  }
}

std::string_view line_starts::text_of(std::string_view text, int line) const {
  std::size_t from = start(line);
  std::size_t to = line + 1 < count() ? start(line + 1) : text.size();
  std::string_view s = text.substr(from, to - from);
  if (s.ends_with('\n')) {
    s.remove_suffix(1);
    if (s.ends_with('\r')) s.remove_suffix(1);
  }
  return s;
}

int line_starts::line_of(std::size_t offset) const {
  return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin()) - 1;
}

// The pieces must be in ascending order of offset; an empty list gives 0.
std::size_t piece_of(std::span<const line_piece> pieces, std::size_t offset) {
  std::size_t k = 0;
  while (k + 1 < pieces.size() && pieces[k + 1].offset <= offset) ++k;
  return k;
}

}  // namespace quorvane::listing
