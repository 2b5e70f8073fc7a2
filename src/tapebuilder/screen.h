// A picture brought to the Spectrum's screen: for each 8x8 cell one
// attribute byte, so two colours of the fifteen; a picture with more is
// brought down to two a cell.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "media/picture.h"

namespace quorvane::tapebuilder {

struct screen_picture {
  std::vector<unsigned char> bytes;  // the 6912 bytes LOAD "" SCREEN$ loads
  std::size_t clashing_cells = 0;    // cells that needed more than they can show
};

/// The picture, at most 256x192, at the top left of the screen; cells the
/// picture does not reach are black ink on white paper, as after CLS.
screen_picture screen_from_image(const media::rgb_image& image);

/// The picture of a PNG file, at most 256x192; fails naming the file,
/// as in a build without libpng.
media::rgb_image read_picture(std::span<const unsigned char> png, const std::string& file);

/// The 256x192 picture that 6912 bytes of screen show (FLASH as not
/// flashing), as a PNG file named `file`.
std::vector<unsigned char> picture_of_screen(std::span<const unsigned char> screen, const std::string& file);

}  // namespace quorvane::tapebuilder
