/*
 * Builds the array block that array_shape_of takes apart, and the name byte for its header.
 */
#include "listing/variables_write.h"

#include "core/variables_area.h"

namespace quorvane::listing {

unsigned char array_name_byte(char letter, bool characters) {
  using namespace variables_area;
  return first_byte(characters ? char_array : number_array, static_cast<unsigned char>(letter));
}

// The elements are not compared with the dimensions; if their sizes disagree, array_shape_of
// refuses the block.
std::vector<unsigned char> array_block(std::span<const std::size_t> dimensions,
                                       std::span<const unsigned char> elements) {
  std::vector<unsigned char> out;
  out.reserve(1 + 2 * dimensions.size() + elements.size());
  out.push_back(static_cast<unsigned char>(dimensions.size()));
  // Low byte first: 300 goes out as 0x2C 0x01.
  for (std::size_t d : dimensions) {
    out.push_back(static_cast<unsigned char>(d & 0xFF));
    out.push_back(static_cast<unsigned char>(d >> 8));
  }
  out.insert(out.end(), elements.begin(), elements.end());
  return out;
}

}  // namespace quorvane::listing
