// The layout of the variables area behind a program's lines, as the ROM
// keeps it and SAVE writes it.  A variable's first byte tells its kind by
// its top three bits and holds its name's letter in the low five (1 for a
// to 26 for z):
//   010  string                 length (2 bytes), the characters
//   011  number, one letter     its 5-byte form
//   100  array of numbers       length, dimensions (1), sizes (2 each), forms
//   101  number, longer name    the other characters, the last with bit 7 set, its form
//   110  array of characters    length, dimensions, sizes, the characters
//   111  FOR control variable   value, limit and step (5 each), line (2), statement (1)
// A byte 0x80 ends the area.  An array saved as DATA is the same array from
// its dimensions on, and the header's name byte is its first byte.
#pragma once

#include <cstddef>

#include "core/codes.h"

namespace quorvane::variables_area {

enum kind : unsigned char {
  string_kind = 2,
  number_kind = 3,
  number_array = 4,
  long_number = 5,
  char_array = 6,
  for_control = 7,
};

inline constexpr unsigned char end_marker = 0x80;
inline constexpr unsigned char letter_bits = 0x1F;
inline constexpr unsigned char last_letter = 26;

constexpr kind kind_of(unsigned char first) { return static_cast<kind>(first >> 5); }
constexpr unsigned letter_of(unsigned char first) { return first & letter_bits; }
constexpr unsigned char first_byte(kind k, unsigned letter) {
  return static_cast<unsigned char>(k << 5 | (letter & letter_bits));
}

// The bytes of a FOR control variable behind its first.
inline constexpr std::size_t for_control_size = 3 * number_form_size + 3;

}  // namespace quorvane::variables_area
