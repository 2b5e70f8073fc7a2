// Writing variables as the Spectrum keeps them: an array's layout as SAVE
// DATA writes it (the count of dimensions, each dimension a 16-bit word,
// then the elements with the last subscript running fastest: five bytes of
// number form each, as translate/numbers.h packs them, or one byte each
// for characters) and the name byte of its header.  variables_read.h reads
// the same layout back.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quorvane::listing {

/// The name byte of an array: the letter's low five bits, with 0x80 on for
/// a numeric array and 0xC0 for a character array.
unsigned char array_name_byte(char letter, bool characters);

/// The data block of an array: its dimensions (each 1 to 65535, at most
/// 255 of them), then the elements' bytes as they are.
std::vector<unsigned char> array_block(std::span<const std::size_t> dimensions,
                                       std::span<const unsigned char> elements);

}  // namespace quorvane::listing
