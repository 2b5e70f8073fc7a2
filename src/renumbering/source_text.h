// The listing as the user typed it: where each physical line begins, so
// that a place in a logical line (continuations joined) is found again in
// the text, and edits are made to the text itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/text_positions.h"
#include "quorvane/quorvane.h"
#include "quorvane/renumber.h"

namespace quorvane::renumber {

/// One change to the text: the bytes [at, at + length) become `with`.
struct edit {
  std::size_t at = 0, length = 0;
  std::string with;
};

/// Bytes [begin, end) of the text.
struct text_range {
  std::size_t begin = 0, end = 0;
};

/// A part of a logical line in the text: one range, and one more for each
/// physical line that continues it.
struct text_ranges {
  text_range first;
  std::vector<text_range> more;  // rare: empty, and so never allocated, in one line
  text_ranges() = default;
  text_ranges(text_range r) : first(r) {}
};

/// Where a byte of a text made by sorted edits stood before them: a byte
/// that an edit wrote stood where that edit began.
std::size_t before_edits(const std::vector<edit>& edits, std::size_t at);

/// Edits that make the ranges read `with`: the first takes the new text,
/// the others are emptied, so that no line end moves.
void rewrite(const text_ranges& ranges, std::string with, std::vector<edit>& edits);

class source_text {
 public:
  explicit source_text(std::string_view text);

  std::string_view text() const { return text_; }
  /// The physical lines, counted from 1; a last line end ends the last line.
  int line_count() const { return starts_.count() - (text_.ends_with('\n') ? 1 : 0); }
  std::size_t line_start(int line) const { return starts_.start(line - 1); }
  /// The physical line without its line end (LF, and a CR before it).
  std::string_view line_text(int line) const;
  /// The physical line that holds the byte at `at`.
  int line_of(std::size_t at) const;
  /// The column of the byte at `at`, from 1, in UTF-8 characters.
  int column_of(std::size_t at) const;
  /// A note at the byte at `at`.
  note note_at(std::size_t at, bool warning, std::string text) const {
    return {line_of(at), column_of(at), warning, std::move(text)};
  }

  /// Where the byte at `offset` of a reported logical line stands in the text.
  std::size_t place(const line_report& r, std::size_t offset) const;
  /// Where the bytes [begin, end) of a reported logical line stand in the
  /// text; an empty part is one empty range.
  text_ranges ranges(const line_report& r, std::size_t begin, std::size_t end) const;

  /// The text with the edits made; they are sorted here, and do not overlap.
  std::string edited(std::vector<edit>& edits) const;

  /// The ranges of the text one after the other, each with the edits made
  /// that fall in it; the edits are sorted here.
  std::string edited_in_order(std::vector<edit>& edits, const std::vector<text_range>& order) const;

  /// The byte at a line and column (from 1, in characters) of the text.
  std::size_t offset_of(int line, int column) const;

 private:
  std::string_view text_;
  listing::line_starts starts_;
};

}  // namespace quorvane::renumber
