// Reading a variables area (every kind the ROM stores, laid out as
// core/variables_area.h says) variable by variable: what each is, its
// name, its values and where each lies in the area.  The lister's comments
// and quorvane-run's --vars show them as text (variables_text.h); the
// debugger reads and writes their values in the machine's memory at those
// places.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/variables_area.h"

namespace quorvane::listing {

/// One variable of the area.  Every place is counted in bytes from the
/// area's start.
struct area_variable {
  variables_area::kind kind = variables_area::number_kind;
  std::string name;      // its letters as stored, without '$': "a", "total"
  std::size_t at = 0;    // its first byte
  std::size_t size = 0;  // its bytes, the first included
  /// Where its value lies: a number's 5-byte form, a FOR's value with its
  /// limit and step behind it; a string's length word, its characters
  /// behind it; an array's first element.
  std::size_t value_at = 0;
  double value = 0;                                  // a number, a FOR control variable
  double limit = 0, step = 0;                        // a FOR
  unsigned looping_line = 0, looping_statement = 0;  // a FOR: where NEXT goes back to
  std::vector<std::size_t> dimensions;               // an array's sizes, the last subscript running fastest
  /// A string's characters; an array's elements, 5 bytes a number and one
  /// a character; a view into the area.
  std::span<const unsigned char> data;
};

struct area_variables {
  std::vector<area_variable> variables;  // in the order they lie
  std::string fault;                     // why reading stopped early, or empty
};

/// Reads the variables area that follows a program's last line, up to its
/// end marker 0x80 or its last byte.  A variable that cannot be read ends
/// the list, with the fault saying where it is.
area_variables read_variables(std::span<const unsigned char> area);

/// The dimensions of an array's layout (a count of dimensions, each a
/// 16-bit word, then the elements, the last subscript running fastest) and
/// where its elements begin, when data holds exactly that: as SAVE DATA
/// writes an array, and as the variables area holds it behind its name and
/// length.  element_size is 5 for numbers and 1 for characters.
struct array_shape {
  std::vector<std::size_t> dimensions;
  std::size_t elements_at = 0, count = 0;
};
std::optional<array_shape> array_shape_of(std::span<const unsigned char> data, std::size_t element_size);

}  // namespace quorvane::listing
