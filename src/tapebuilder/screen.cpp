#include "tapebuilder/screen.h"

#include <algorithm>
#include <array>

#include "core/display.h"
#include "core/memory_map.h"
#include "media/error.h"
#include "media/png.h"
#include "tapebuilder/failure.h"

namespace quorvane::tapebuilder {
namespace {

struct colour {
  unsigned number;  // 0 to 7
  bool bright;
};

unsigned distance(const unsigned char* rgb, const display::rgb& c) {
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
  unsigned best_d = distance(rgb, display::colour_rgb(0));
  for (unsigned n = 1; n < 8; ++n)
    for (bool bright : {false, true})
      if (unsigned d = distance(rgb, display::colour_rgb(display::colour_index(n, bright))); d < best_d)
        best = {n, bright}, best_d = d;
  return best;
}

struct cell_pixels {
  unsigned x0, y0, width, height;  // the part of the cell that the picture covers
};

// One cell: BRIGHT if most of its coloured pixels are; the two colours
// used most (a lone colour gets a contrasting INK that no pixel uses); INK
// the lower colour number, PAPER the higher; each pixel the nearer of the
// two.  Returns whether the cell held more than it can show.
bool convert_cell(const media::rgb_image& image, const cell_pixels& c, std::vector<unsigned char>& screen) {
  std::array<unsigned, 8> uses{};
  unsigned bright_uses = 0, plain_uses = 0;
  std::array<bool, 16> seen{};
  for (unsigned y = c.y0; y < c.y0 + c.height; ++y)
    for (unsigned x = c.x0; x < c.x0 + c.width; ++x) {
      colour p = nearest(&image.rgb[3 * (std::size_t(y) * image.width + x)]);
      ++uses[p.number];
      if (p.number) (p.bright ? bright_uses : plain_uses)++;
      seen[p.number ? display::colour_index(p.number, p.bright) : 0] = true;
    }
  bool bright = bright_uses > plain_uses;
  unsigned first = 0, second = 8;
  for (unsigned n = 1; n < 8; ++n)
    if (uses[n] > uses[first]) first = n;
  for (unsigned n = 0; n < 8; ++n)
    if (n != first && uses[n] && (second == 8 || uses[n] > uses[second])) second = n;
  if (second == 8) second = first == 0 ? 7 : 0;
  unsigned ink = std::min(first, second), paper = std::max(first, second);
  screen[display::attribute_offset(c.y0 / 8, c.x0 / 8)] = display::encode_attribute({ink, paper, bright, false});

  auto ink_rgb = display::colour_rgb(display::colour_index(ink, bright));
  auto paper_rgb = display::colour_rgb(display::colour_index(paper, bright));
  for (unsigned y = c.y0; y < c.y0 + c.height; ++y)
    for (unsigned x = c.x0; x < c.x0 + c.width; ++x) {
      const unsigned char* rgb = &image.rgb[3 * (std::size_t(y) * image.width + x)];
      if (distance(rgb, ink_rgb) < distance(rgb, paper_rgb))
        screen[display::bitmap_offset(x, y)] |= display::pixel_mask(x);
    }
  unsigned colours = 0;
  for (bool s : seen) colours += s;
  return colours > 2 || (bright_uses && plain_uses);
}

// A build without libpng says which program lacks it.
void need_png(const std::string& file) {
  if (!media::png_supported())
    fail_about(file, "this quorvane-tape was built without PNG support (install libpng-dev and build again)");
}

}  // namespace

screen_picture screen_from_image(const media::rgb_image& image) {
  screen_picture picture;
  picture.bytes.assign(memory::screen_size, 0);
  std::fill(picture.bytes.begin() + memory::bitmap_size, picture.bytes.end(), display::cls_attribute);
  for (unsigned y0 = 0; y0 < image.height; y0 += 8)
    for (unsigned x0 = 0; x0 < image.width; x0 += 8) {
      cell_pixels c{x0, y0, std::min(8u, image.width - x0), std::min(8u, image.height - y0)};
      picture.clashing_cells += convert_cell(image, c, picture.bytes);
    }
  return picture;
}

media::rgb_image read_picture(std::span<const unsigned char> png, const std::string& file) {
  need_png(file);
  try {
    return media::decode_png(png, display::width, display::height);
  } catch (const media::media_error& e) {
    fail_about(file, e.what());
  }
}

std::vector<unsigned char> picture_of_screen(std::span<const unsigned char> screen, const std::string& file) {
  need_png(file);
  try {
    return media::encode_png(media::rgb_of(media::screen_picture(screen, {})));
  } catch (const media::media_error& e) {
    fail_about(file, e.what());
  }
}

}  // namespace quorvane::tapebuilder
