// A listing with line numbers, read through quorvane's own conversion:
// for every line its number and where it stands, and every jump of its
// stored body with the text that says its target.
#pragma once

#include <string>
#include <vector>

#include "renumber/operands.h"
#include "renumber/renumber.h"
#include "renumber/source_text.h"

namespace quorvane::renumber {

/// A jump of a line, placed in the text.
struct jump {
  operand_kind kind = operand_kind::computed;
  unsigned char keyword = 0;
  int value = 0;             // number and val_string: the line it names
  text_ranges digits;        // number and val_string: the digits that name it
  int line = 0, column = 0;  // where the operand begins in the text
  std::string written;       // computed: the operand as typed
};

/// A line of the program, placed in the text.
struct numbered_line {
  int number = 0;
  text_ranges digits;             // its line number
  text_ranges number_and_space;   // the digits and one space or tab behind them
  bool text_needs_label = false;  // labels mode would misread a text that starts as this one does
  bool text_empty = false;        // nothing but white space behind the number
  std::vector<jump> jumps;
  std::vector<std::size_t> at_signs;  // '@' of the statements, which labels mode would read as references
};

/// Converts the listing (line-number mode) and places its lines; a listing
/// that does not convert is a fatal_error with quorvane's message.
std::vector<numbered_line> read_numbered(const source_text& source);

/// The warning for a jump whose target only running the program tells.
note computed_warning(const jump& j);

}  // namespace quorvane::renumber
