// A listing with line numbers, read through quorvane's own conversion:
// for every line its number and where it stands, and every jump of its
// stored body with the text that says its target.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "renumbering/operands.h"
#include "quorvane/renumber.h"
#include "renumbering/source_text.h"
#include "renumbering/variables.h"

namespace quorvane::renumber {

/// A jump of a line, placed in the text.
struct jump {
  operand_kind kind = operand_kind::computed;
  unsigned char keyword = 0;
  int value = 0;                     // number and val_string: the line it names
  text_ranges digits;                // number and val_string: the digits that name it
  std::size_t at = 0;                // where the operand begins in the text
  std::string variable;              // computed: the variable that is the whole operand, if one is
  bool by_label = false;             // computed: a label reference, which follows its line by itself
  std::size_t warning = no_warning;  // computed: its warning in numbered_listing::computed
  static constexpr std::size_t no_warning = ~std::size_t(0);
};

/// A constant of the text: its digits and their value.
struct placed_constant {
  text_ranges digits;
  int value = 0;
};

/// The constants of a FOR loop, placed in the text.
struct placed_loop {
  placed_constant start, limit, step;
  bool has_step = false, step_negative = false;
};

/// A use of a simple numeric variable, placed in the text.
struct placed_use {
  std::string name;
  use_kind kind = use_kind::read;
  unsigned char keyword = 0;
  std::size_t at = 0;  // the name in the text
  text_ranges digits;  // constant: the digits of the value
  int value = 0;
  bool by_label = false;  // constant: a label reference, which follows its line by itself
  placed_loop loop;       // loop: the FOR's constants
};

/// An item of a DATA statement, placed in the text.
struct placed_data {
  bool constant = false;  // a line number in digits, or a label reference (by_label)
  bool by_label = false;
  std::size_t at = 0;  // constant: its first digit in the text
  placed_constant value;
};

/// A line of the program, placed in the text.
struct numbered_line {
  int number = 0;
  text_ranges digits;                             // its line number
  bool space_after = false;                       // a space or tab behind the digits
  std::size_t text_length = 0;                    // of the logical line, the number included
  std::size_t body_length = 0;                    // of the stored body, ENTER included
  bool text_needs_label = false;                  // labels mode would misread a text that starts as this one does
  bool text_empty = false;                        // nothing but white space behind the number
  bool runs_on = true;                            // the Spectrum may go on into the next line after it
  int first_line = 0, last_line = 0;              // the physical lines it takes in the text
  std::uint32_t jumps_end = 0, at_signs_end = 0;  // behind its own in the listing's lists
  std::uint32_t uses_end = 0, reads_end = 0, data_end = 0;
  bool data_in_comment = false;  // its comment holds the DATA token, which READ may find
};

/// The lines, and what is in them, one list each for all lines, so that a
/// program of thousands of lines costs a few allocations.
struct numbered_listing {
  std::vector<numbered_line> lines;
  std::vector<jump> jumps;
  std::vector<std::size_t> at_signs;  // '@' of the statements, which labels mode would read as references
  std::vector<note> computed;         // a warning for each jump whose target only running the program tells
  bool labels = false;                // a labels-mode listing: its lines have no numbers written
  std::vector<placed_use> uses;       // of the variables that jumps go to, in every line
  /// Each READ statement's items: the name of a simple numeric variable
  /// alone, or "" for anything else.
  std::vector<std::vector<std::string>> reads;
  std::vector<placed_data> data;  // the items of the DATA statements, in order

  /// The numbers of the lines, in order.
  std::vector<int> numbers() const;

  std::span<const jump> jumps_of(std::size_t line) const {
    std::size_t from = line ? lines[line - 1].jumps_end : 0;
    return std::span(jumps).subspan(from, lines[line].jumps_end - from);
  }
  std::span<const placed_use> uses_of(std::size_t line) const {
    std::size_t from = line ? lines[line - 1].uses_end : 0;
    return std::span(uses).subspan(from, lines[line].uses_end - from);
  }
  std::span<const placed_data> data_of(std::size_t line) const {
    std::size_t from = line ? lines[line - 1].data_end : 0;
    return std::span(data).subspan(from, lines[line].data_end - from);
  }
  /// The index in `data` of the first item of a line.
  std::size_t first_data(std::size_t line) const { return line ? lines[line - 1].data_end : 0; }
  std::span<const std::size_t> at_signs_of(std::size_t line) const {
    std::size_t from = line ? lines[line - 1].at_signs_end : 0;
    return std::span(at_signs).subspan(from, lines[line].at_signs_end - from);
  }
};

/// Converts the listing (line-number mode) and places its lines, with their
/// '@' signs when `at_signs`; a listing that does not convert is a
/// fatal_error with quorvane's message.
numbered_listing read_numbered(const source_text& source, bool at_signs = false);

/// The same for a labels-mode listing, its lines numbered as `how` says.
numbered_listing read_labelled(const source_text& source, const settings& how);

}  // namespace quorvane::renumber
