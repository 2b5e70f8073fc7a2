// Labels mode: lines named by "@name:" at the start of their text and
// referred to as "@name" anywhere else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/limits.h"
#include "translate/line_context.h"

namespace quorvane {

// The labels of a listing in the order of their definitions, with an index
// over the names, so that a definition or a reference costs the same with
// 1999 labels as with one.
class label_table {
 public:
  label_table() { clear(); }
  void clear();

  /// Enters a name with its line; false when the name is there already.
  /// The caller checks the count first.
  bool add(const unsigned char* name, std::size_t len, int line);

  /// The label named by the len bytes at name, or -1.
  int find(const unsigned char* name, std::size_t len) const;

  int size() const { return count_; }
  int line_of(int i) const { return lines_[i]; }
  std::size_t length_of(int i) const { return lengths_[i]; }

 private:
  int probe(const unsigned char* name, std::size_t len, std::size_t& slot) const;

  std::array<std::array<unsigned char, max_label>, max_labels + 1> names_;
  std::array<std::uint8_t, max_labels + 1> lengths_;
  std::array<int, max_labels + 1> lines_;
  int count_ = 0;
  // Open addressing; entries are label numbers, -1 is free.
  std::array<std::int16_t, 4096> slots_;
};

/// Reads the definition at ctx.buf[text] (an '@'); in pass 1 enters it with
/// the line number.  Returns the position behind its ':' and the white space.
std::size_t define_label(line_context& ctx, label_table& labels, std::size_t text, int line_number, int pass);

/// Replaces every reference in front of the REM position (the whole line
/// when there is none) by its line number; returns the moved REM position.
/// With ctx.track_origin, each replacement is listed in ctx.edits.
std::size_t substitute_labels(line_context& ctx, const label_table& labels, std::size_t text, std::size_t rem);

/// The line of the auto-start label, or -1 when it is undefined.
int start_label_line(const label_table& labels, std::string_view name);

}  // namespace quorvane
