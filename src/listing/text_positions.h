// Places in a listing's text: where each physical line begins, columns
// counted in characters (a UTF-8 sequence is one, as compilers count them,
// and any other byte one too), the UTF-16 units an editor counts, and
// where a place in a logical line (continuations joined, as the converter
// reports it) stands in the text.  A line ends at LF; a CR in front of the
// LF belongs to the line end, as quorvane reads a listing.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "quorvane/quorvane.h"

namespace quorvane::listing {

/// The bytes of the UTF-8 character at s[i]: 2 to 4 for a well-formed
/// sequence in its shortest form and no surrogate, else 1.
std::size_t utf8_length(std::string_view s, std::size_t i);

/// The UTF-16 code units of the character at s[i]: 2 beyond the BMP.
int utf16_width(std::string_view s, std::size_t i);

/// The column, from 1, of the byte at offset in line.
std::size_t utf8_column(std::string_view line, std::size_t offset);

/// The byte offset in line of the character at column (from 1): the
/// inverse of utf8_column; the line's end for a column past it.
std::size_t column_offset(std::string_view line, std::size_t column);

/// Where each physical line of a text begins.  Lines are counted from 0.
class line_starts {
 public:
  line_starts() = default;
  explicit line_starts(std::string_view text);

  /// A text that ends in LF has an empty line behind it, as an editor
  /// shows it.
  int count() const { return static_cast<int>(starts_.size()); }
  std::size_t start(int line) const { return starts_[static_cast<std::size_t>(line)]; }
  /// The line's text without its line end.
  std::string_view text_of(std::string_view text, int line) const;
  /// The line that holds the byte at offset.
  int line_of(std::size_t offset) const;

 private:
  std::vector<std::size_t> starts_{0};
};

/// The piece of a reported logical line that holds offset: the last one
/// that begins at or before it.
std::size_t piece_of(std::span<const line_piece> pieces, std::size_t offset);

}  // namespace quorvane::listing
