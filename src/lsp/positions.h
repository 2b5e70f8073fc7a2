// Positions in a document: the protocol counts lines from 0 and characters
// in UTF-16 code units (or in bytes, when the client chose UTF-8); the
// server works on byte offsets into the text.
#pragma once

#include <cstddef>
#include <string_view>

#include "listing/text_positions.h"

namespace quorvane::lsp {

enum class encoding { utf16, utf8 };

struct position {
  int line = 0;
  int character = 0;
};

/// Where each line of a text starts.  Lines end at LF; a CR in front of
/// the LF belongs to the line end, as quorvane reads a listing.
class line_index {
 public:
  line_index() = default;
  explicit line_index(std::string_view text);

  int lines() const { return starts_.count(); }
  std::size_t start(int line) const { return starts_.start(line); }
  /// The line's text without its line end.
  std::string_view text_of(std::string_view text, int line) const { return starts_.text_of(text, line); }
  /// The line holding a byte offset.
  int line_of(std::size_t offset) const { return starts_.line_of(offset); }

  /// The byte offset of a position; a position past its line's end is
  /// that end, one past the last line the text's end.
  std::size_t offset_of(std::string_view text, position p, encoding e) const;
  position position_of(std::string_view text, std::size_t offset, encoding e) const;

 private:
  listing::line_starts starts_;
};

/// The length of the UTF-8 character at s[i] (1 for a byte that begins
/// none) and its width in UTF-16 code units.
using listing::utf16_width;
using listing::utf8_length;

}  // namespace quorvane::lsp
