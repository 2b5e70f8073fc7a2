// The display as a PNG, through libpng.
#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "spectrum/screen.h"

namespace quorvane::spectrum {
namespace {

// The eight colours, normal and BRIGHT, as the ULA's voltages roughly
// show on a television: BRIGHT 0 is about 85 percent of full.
void rgb(int colour, bool bright, std::uint8_t out[3]) {
  std::uint8_t on = bright ? 0xFF : 0xD7;
  out[0] = colour & 2 ? on : 0;  // bit 1 red
  out[1] = colour & 4 ? on : 0;  // bit 2 green
  out[2] = colour & 1 ? on : 0;  // bit 0 blue
}

constexpr int border = 32;  // pixels of border around the 256 x 192 paper
constexpr int scale = 2;    // each Spectrum pixel drawn 2 x 2
constexpr int width = (256 + 2 * border) * scale, height = (192 + 2 * border) * scale;

std::vector<std::uint8_t> pixels(const machine& m) {
  std::vector<std::uint8_t> image(std::size_t(width) * height * 3);
  for (int y = 0; y < 192 + 2 * border; ++y)
    for (int x = 0; x < 256 + 2 * border; ++x) {
      std::uint8_t c[3];
      int sx = x - border, sy = y - border;
      if (sx < 0 || sy < 0 || sx >= 256 || sy >= 192) {
        rgb(m.border(), false, c);
      } else {
        // A pixel line's address: 010 TT LLL RRR CCCCC; the attribute of
        // its cell follows the 6144 bytes of pixels.
        auto addr = std::uint16_t(0x4000 | (sy & 0xC0) << 5 | (sy & 7) << 8 | (sy & 0x38) << 2 | sx >> 3);
        std::uint8_t attr = m.peek(std::uint16_t(0x5800 + (sy >> 3) * 32 + (sx >> 3)));
        bool ink = m.peek(addr) >> (7 - (sx & 7)) & 1;
        rgb(ink ? attr & 7 : attr >> 3 & 7, attr & 0x40, c);
      }
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          std::uint8_t* p = &image[((std::size_t(y) * scale + dy) * width + std::size_t(x) * scale + dx) * 3];
          p[0] = c[0], p[1] = c[1], p[2] = c[2];
        }
    }
  return image;
}

void append(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

}  // namespace

std::string screen_png(const machine& m) {
  std::vector<std::uint8_t> image = pixels(m);
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by longjmp back to the setjmp here.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not make the picture");
  }
  png_set_write_fn(png, &out, append, nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, &image[std::size_t(y) * width * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace quorvane::spectrum
