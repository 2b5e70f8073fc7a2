// The Spectrum's screen and pictures: a 256x192 bitmap and, for each 8x8
// cell, one attribute byte of INK, PAPER, BRIGHT and FLASH.  A cell shows
// two colours of the fifteen; a picture with more is brought down to two a
// cell.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "tapebuilder/png_image.h"

namespace quorvane::tapebuilder {

inline constexpr unsigned screen_width = 256, screen_height = 192;

/// The colour of colour number 0 to 7 (bit 0 blue, 1 red, 2 green), BRIGHT
/// or not, as red, green and blue.
std::array<unsigned char, 3> spectrum_rgb(unsigned colour, bool bright);

struct screen_picture {
  std::vector<unsigned char> bytes;  // the 6912 bytes LOAD "" SCREEN$ loads
  std::size_t clashing_cells = 0;    // cells that needed more than they can show
};

/// The picture, at most 256x192, at the top left of the screen; cells the
/// picture does not reach are black ink on white paper, as after CLS.
screen_picture screen_from_image(const rgb_image& image);

/// The 256x192 picture that 6912 bytes of screen show (FLASH as not
/// flashing).
rgb_image image_from_screen(std::span<const unsigned char> screen);

}  // namespace quorvane::tapebuilder
