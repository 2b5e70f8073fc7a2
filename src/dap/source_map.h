// Where each statement of a program stands in its listing: the BASIC line
// and statement the ROM runs (PPC, SUBPPC) against the text line and
// column of the listing the editor shows, continued lines and labels mode
// included.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quorvane/quorvane.h"

namespace quorvane::dap {

struct statement_place {
  int line = 0;         // the BASIC line number
  int statement = 1;    // the statement in it, from 1, as SUBPPC counts
  int text_line = 0;    // the listing's line, from 1
  int text_column = 1;  // the column of its first character, from 1
};

/// The body offsets where each statement of a stored line begins, as the
/// ROM counts statements when it runs the line: a new one behind every ':'
/// and every THEN outside a string, none behind a REM.
std::vector<std::size_t> statement_starts(std::span<const unsigned char> body);

class source_map {
 public:
  /// Adds the statements of one translated line.
  void add(const line_report& line);

  /// The place of a statement, if the listing has it.
  const statement_place* find(int line, int statement) const;
  /// Where a breakpoint set on a text line (and a column, 0 for none)
  /// lands: the statement that stands there, or the first one behind it
  /// (as GO TO goes on to the next line when its own is missing); nothing
  /// past the last statement.
  const statement_place* landing(int text_line, int column) const;
  bool empty() const { return places_.empty(); }

 private:
  std::vector<statement_place> places_;  // in the order of the text, which is the order of the lines
};

}  // namespace quorvane::dap
