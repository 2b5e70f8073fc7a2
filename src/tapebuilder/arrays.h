// The data parts' arrays: values in a text file (numbers, or rows of
// characters) and the array that SAVE "" DATA writes of them, in the
// layout of listing/variables_write.h, and back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::tapebuilder {

inline constexpr std::size_t max_dimensions = 255;
inline constexpr std::size_t max_dimension = 65535;

struct array_variable {
  char letter = 'a';
  bool character = false;
  std::vector<std::size_t> dimensions;  // empty: taken from the values
};

/// Reads "a()", "a$()", "a(3,4)" or "b$(2,10)"; nullopt when it is none.
std::optional<array_variable> parse_variable(std::string_view text);
std::string format_variable(const array_variable& v);

/// The name byte of the array's header.
unsigned char name_byte(const array_variable& v);

/// The data block of a numeric array from its values: numbers apart by
/// white space or commas, '#' to the end of the line a comment, and
/// "[82 00 00 00 00]" for five bytes of number form as they are.  Values
/// fewer than the dimensions hold are zeros, as DIM leaves them.  Fails
/// with a message that names file and line.
std::vector<unsigned char> numeric_array(array_variable& v, std::string_view text, const std::string& file);

/// The data block of a character array from its text: each line one row
/// of the last dimension, padded with spaces; "\\" is a backslash and
/// "\{N}" the character N.
std::vector<unsigned char> character_array(array_variable& v, std::string_view text, const std::string& file);

/// An array's data block back as its variable (name from the header's
/// name byte) and text that numeric_array or character_array turn into the
/// same bytes; nullopt when the block is not a sound array.
struct array_text {
  array_variable variable;
  std::string text;
};
std::optional<array_text> array_from_block(std::span<const unsigned char> data, unsigned char name);

}  // namespace quorvane::tapebuilder
