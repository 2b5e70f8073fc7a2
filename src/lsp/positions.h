// Positions in a document: the protocol counts lines from 0 and characters
// in UTF-16 code units (or in bytes, when the client chose UTF-8); the
// server works on byte offsets into the text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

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

  int lines() const { return static_cast<int>(starts_.size()); }
  std::size_t start(int line) const { return starts_[static_cast<std::size_t>(line)]; }
  /// The line's text without its line end.
  std::string_view text_of(std::string_view text, int line) const;
  /// The line holding a byte offset.
  int line_of(std::size_t offset) const;

  /// The byte offset of a position; a position past its line's end is
  /// that end, one past the last line the text's end.
  std::size_t offset_of(std::string_view text, position p, encoding e) const;
  position position_of(std::string_view text, std::size_t offset, encoding e) const;

 private:
  std::vector<std::size_t> starts_{0};
};

/// The length of the UTF-8 character at s[i] (1 for a byte that begins
/// none) and its width in UTF-16 code units.
std::size_t utf8_length(std::string_view s, std::size_t i);
int utf16_width(std::string_view s, std::size_t i);

}  // namespace quorvane::lsp
