// Reading a saved variables area (every kind the ROM stores, laid out as
// core/variables_area.h says) into the lines of text that show it, as the
// comments behind a listing give them.  quorvane builds programs only, so
// the lister shows the variables as comments, and quorvane-run's --vars
// prints the same lines.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::listing {

struct decoded_variables {
  std::vector<std::string> lines;  // one per variable, without the "# " in front
  std::string fault;               // why decoding stopped early, or empty
};

/// Decodes the variables area that follows a program's last line: simple and
/// long-named numbers, FOR control variables, strings, and arrays of numbers
/// and characters ("a = 12.5", "DIM d(3) = 1,2,3", "k$ = \"yes\"").  The area
/// ends at its end marker 0x80 or at its last byte.
decoded_variables decode_variables(std::span<const unsigned char> area);

/// A string's characters as a listing writes them inside quotes, quotes
/// included: escapes for graphics and the codes text cannot hold.
std::string quoted(std::span<const unsigned char> chars);
/// A number as PRINT shows it: eight significant digits.
std::string number_text(double value);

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
