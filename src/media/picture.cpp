/*
 * Draws display memory as colour indexes, then turns such a picture into RGB bytes.
 * screen_picture() walks paper and border in unscaled pixels and enlarges each as it is stored;
 * rgb_of() looks every index up in the palette.
 */
#include "media/picture.h"

#include <algorithm>

#include "core/display.h"

namespace quorvane::media {

indexed_image screen_picture(std::span<const std::uint8_t> screen, const picture_style& style) {
  // The border counts on both sides and is scaled too: a paper 256 wide with border 32 and scale 2
  // gives 640.
  unsigned wide = display::width + 2 * style.border, high = display::height + 2 * style.border;
  indexed_image picture{wide * style.scale, high * style.scale, {}};
  picture.index.resize(std::size_t(picture.width) * picture.height);
  auto border = std::uint8_t(display::colour_index(style.border_colour, false));
  for (unsigned y = 0; y < high; ++y) {
    std::uint8_t* row = &picture.index[std::size_t(y) * style.scale * picture.width];
    for (unsigned x = 0; x < wide; ++x) {
      // With border 8, x = 3 wraps to over four thousand million, so the single less-than test
      // below rejects both sides.
      unsigned sx = x - style.border, sy = y - style.border;  // wraps to large outside the paper
      std::uint8_t colour = sx < display::width && sy < display::height
                                ? std::uint8_t(display::pixel_colour(screen, sx, sy, style.flash_swapped))
                                : border;
      for (unsigned dx = 0; dx < style.scale; ++dx) row[x * style.scale + dx] = colour;
    }
    // Only the first of the scaled rows is worked out; the others are copies of it.
    for (unsigned dy = 1; dy < style.scale; ++dy)
      std::copy(row, row + picture.width, row + std::size_t(dy) * picture.width);
  }
  return picture;
}

rgb_image rgb_of(const indexed_image& picture) {
  static constexpr auto colours = display::palette();
  rgb_image image{picture.width, picture.height, {}};
  // Sized once and written in place: a debugger makes one at every stop.
  image.rgb.resize(picture.index.size() * 3);
  std::uint8_t* out = image.rgb.data();
  // The mask keeps any index byte inside the palette's sixteen entries.
  for (std::uint8_t i : picture.index) out = std::copy(colours[i & 15].begin(), colours[i & 15].end(), out);
  return image;
}

}  // namespace quorvane::media
