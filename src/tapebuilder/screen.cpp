#include "tapebuilder/screen.h"

#include <algorithm>

#include "core/memory_map.h"

namespace quorvane::tapebuilder {
namespace {

constexpr unsigned char plain_on = 0xD7, bright_on = 0xFF;  // a colour gun's level
constexpr unsigned char cls_attribute = 0x38;               // PAPER 7, INK 0

// The bitmap is in thirds of 64 lines; in a third, the first pixel line of
// each of the 8 character rows comes first, then the second, and so on.
std::size_t bitmap_offset(unsigned x, unsigned y) {
  return (y & 0xC0) << 5 | (y & 0x07) << 8 | (y & 0x38) << 2 | x >> 3;
}

std::size_t attribute_offset(unsigned x, unsigned y) { return memory::bitmap_size + (y >> 3) * 32 + (x >> 3); }

struct colour {
  unsigned number;  // 0 to 7
  bool bright;
};

unsigned distance(const unsigned char* rgb, const std::array<unsigned char, 3>& c) {
  unsigned d = 0;
  for (int k = 0; k < 3; ++k) {
    int diff = rgb[k] - c[k];
    d += static_cast<unsigned>(diff * diff);
  }
  return d;
}

// The nearest of the fifteen colours (BRIGHT black is black).
colour nearest(const unsigned char* rgb) {
  colour best{0, false};
  unsigned best_d = distance(rgb, spectrum_rgb(0, false));
  for (unsigned n = 1; n < 8; ++n)
    for (bool bright : {false, true})
      if (unsigned d = distance(rgb, spectrum_rgb(n, bright)); d < best_d) best = {n, bright}, best_d = d;
  return best;
}

struct cell_pixels {
  unsigned x0, y0, width, height;  // the part of the cell that the picture covers
};

// One cell: BRIGHT if most of its coloured pixels are; the two colours
// used most (a lone colour gets a contrasting INK that no pixel uses); INK
// the lower colour number, PAPER the higher; each pixel the nearer of the
// two.  Returns whether the cell held more than it can show.
bool convert_cell(const rgb_image& image, const cell_pixels& c, std::vector<unsigned char>& screen) {
  std::array<unsigned, 8> uses{};
  unsigned bright_uses = 0, plain_uses = 0;
  std::array<bool, 16> seen{};
  for (unsigned y = c.y0; y < c.y0 + c.height; ++y)
    for (unsigned x = c.x0; x < c.x0 + c.width; ++x) {
      colour p = nearest(&image.rgb[3 * (std::size_t(y) * image.width + x)]);
      ++uses[p.number];
      if (p.number) (p.bright ? bright_uses : plain_uses)++;
      seen[p.number ? p.number + 8 * p.bright : 0] = true;
    }
  bool bright = bright_uses > plain_uses;
  unsigned first = 0, second = 8;
  for (unsigned n = 1; n < 8; ++n)
    if (uses[n] > uses[first]) first = n;
  for (unsigned n = 0; n < 8; ++n)
    if (n != first && uses[n] && (second == 8 || uses[n] > uses[second])) second = n;
  if (second == 8) second = first == 0 ? 7 : 0;
  unsigned ink = std::min(first, second), paper = std::max(first, second);
  screen[attribute_offset(c.x0, c.y0)] = static_cast<unsigned char>(bright << 6 | paper << 3 | ink);

  auto ink_rgb = spectrum_rgb(ink, bright), paper_rgb = spectrum_rgb(paper, bright);
  for (unsigned y = c.y0; y < c.y0 + c.height; ++y)
    for (unsigned x = c.x0; x < c.x0 + c.width; ++x) {
      const unsigned char* rgb = &image.rgb[3 * (std::size_t(y) * image.width + x)];
      if (distance(rgb, ink_rgb) < distance(rgb, paper_rgb))
        screen[bitmap_offset(x, y)] |= static_cast<unsigned char>(0x80 >> (x & 7));
    }
  unsigned colours = 0;
  for (bool s : seen) colours += s;
  return colours > 2 || (bright_uses && plain_uses);
}

}  // namespace

std::array<unsigned char, 3> spectrum_rgb(unsigned colour, bool bright) {
  unsigned char on = bright ? bright_on : plain_on;
  return {static_cast<unsigned char>(colour & 2 ? on : 0), static_cast<unsigned char>(colour & 4 ? on : 0),
          static_cast<unsigned char>(colour & 1 ? on : 0)};
}

screen_picture screen_from_image(const rgb_image& image) {
  screen_picture picture;
  picture.bytes.assign(memory::screen_size, 0);
  std::fill(picture.bytes.begin() + memory::bitmap_size, picture.bytes.end(), cls_attribute);
  for (unsigned y0 = 0; y0 < image.height; y0 += 8)
    for (unsigned x0 = 0; x0 < image.width; x0 += 8) {
      cell_pixels c{x0, y0, std::min(8u, image.width - x0), std::min(8u, image.height - y0)};
      picture.clashing_cells += convert_cell(image, c, picture.bytes);
    }
  return picture;
}

rgb_image image_from_screen(std::span<const unsigned char> screen) {
  rgb_image image{screen_width, screen_height, {}};
  image.rgb.resize(std::size_t(screen_width) * screen_height * 3);
  for (unsigned y = 0; y < screen_height; ++y)
    for (unsigned x = 0; x < screen_width; ++x) {
      unsigned char attr = screen[attribute_offset(x, y)];
      bool ink = screen[bitmap_offset(x, y)] & (0x80 >> (x & 7));
      auto rgb = spectrum_rgb(ink ? attr & 7 : attr >> 3 & 7, attr & 0x40);
      std::copy(rgb.begin(), rgb.end(), &image.rgb[3 * (std::size_t(y) * screen_width + x)]);
    }
  return image;
}

}  // namespace quorvane::tapebuilder
