// Pictures of the Spectrum's display: the screen's 6912 bytes drawn as
// pixels of the fifteen colours, with or without a border around the
// paper, each Spectrum pixel as a square of screen pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quorvane::media {

/// A picture, row after row, three bytes (red, green, blue) a pixel.
struct rgb_image {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

/// A picture, row after row, one colour index (display::colour_index) a
/// pixel.
struct indexed_image {
  unsigned width = 0, height = 0;
  std::vector<std::uint8_t> index;
};

struct picture_style {
  unsigned border = 0;         // Spectrum pixels of border on each side of the paper
  unsigned border_colour = 7;  // 0 to 7, never BRIGHT
  unsigned scale = 1;          // screen pixels a Spectrum pixel is wide and high
  bool flash_swapped = false;  // FLASH cells in their other phase
};

/// The display that `screen` (6912 bytes) shows.
indexed_image screen_picture(std::span<const std::uint8_t> screen, const picture_style& style);

/// The same picture in red, green and blue.
rgb_image rgb_of(const indexed_image& picture);

}  // namespace quorvane::media
