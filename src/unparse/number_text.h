// Numbers as the lister meets them in a body: how far a number's text
// reaches, what its digits read back as, and whether a 5-byte form is the
// ROM's own rounding of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/chars.h"

namespace quorvane::list {

// A number just written, as far as the next character could lengthen it.
struct number_end {
  bool hex;   // its text holds an x
  char back;  // its last character
};

// Can the first character of the next piece of text lengthen a number just
// written?  strtod (or the BIN reader) would then read on into it.
inline bool extends_number(number_end number, char c) {
  if (is_digit(c) || c == '.') return true;
  if (number.hex) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') || c == 'p' || c == 'P';
  return c == 'e' || c == 'E' || ((c == 'x' || c == 'X') && (number.back == '0' || number.back == '1'));
}

// The bytes that a number's text in the body can hold, as far as the
// lister reads it: digits, letters (exponents, hexadecimal), point and
// signs.
inline constexpr std::array<bool, 256> number_bytes = [] {
  std::array<bool, 256> a{};
  for (int c = 0; c < 256; ++c)
    a[c] = is_digit(static_cast<unsigned char>(c)) || is_letter(static_cast<unsigned char>(c)) || c == '.' ||
           c == '+' || c == '-';
  return a;
}();

// The ROM turns typed decimals into their form with its own arithmetic,
// a tenth at a time, which can miss the nearest 32-bit mantissa by a few
// units.  A form that close to the digits' value is the ROM's reading of
// them; one further off is a number hidden on purpose behind other digits.
bool rom_rounding(double typed, std::span<const unsigned char> form);

// How a number's text reads back: the characters taken and the 5-byte form.
struct number_reading {
  std::size_t taken = 0;
  bool valid = false;  // in range, and a BIN literal that the reader accepts
  double value = 0;
  std::array<unsigned char, 5> form{};
};

// digits_only: s is digits alone, and digits their value if there are
// 15 at most.  scratch holds a copy of the text where strtod needs one.
number_reading read_number(std::string_view s, bool bin, bool digits_only, std::uint64_t digits, std::string& scratch);

}  // namespace quorvane::list
