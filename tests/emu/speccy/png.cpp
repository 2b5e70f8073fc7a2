// The display as a PNG, through libpng.
#include <png.h>

#include <cstdio>
#include <vector>

#include "screen.h"

namespace speccy {

namespace {

// The eight colours, normal and BRIGHT, as the ULA's voltages roughly
// show on a television: BRIGHT 0 is about 85 percent of full.
void rgb(int colour, bool bright, uint8_t out[3]) {
  uint8_t on = bright ? 0xFF : 0xD7;
  out[0] = colour & 2 ? on : 0;  // bit 1 red
  out[1] = colour & 4 ? on : 0;  // bit 2 green
  out[2] = colour & 1 ? on : 0;  // bit 0 blue
}

constexpr int kBorder = 32;  // pixels of border around the 256 x 192 paper

// libpng reports errors by longjmp back to the setjmp here.
bool encode(FILE* f, const std::vector<uint8_t>& image, int w, int h) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, &image[size_t(y) * w * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(const Machine& m, const std::string& path, int scale) {
  const int w = (256 + 2 * kBorder) * scale, h = (192 + 2 * kBorder) * scale;
  std::vector<uint8_t> image(size_t(w) * h * 3);
  for (int y = 0; y < 192 + 2 * kBorder; ++y)
    for (int x = 0; x < 256 + 2 * kBorder; ++x) {
      uint8_t c[3];
      int sx = x - kBorder, sy = y - kBorder;
      if (sx < 0 || sy < 0 || sx >= 256 || sy >= 192) {
        rgb(m.border(), false, c);
      } else {
        // A pixel line's address: 010 TT LLL RRR CCCCC, as in screen_text;
        // the attribute of its cell follows the 6144 bytes of pixels.
        uint16_t addr = uint16_t(0x4000 | (sy & 0xC0) << 5 | (sy & 7) << 8 | (sy & 0x38) << 2 | sx >> 3);
        uint8_t attr = m.peek(uint16_t(0x5800 + (sy >> 3) * 32 + (sx >> 3)));
        bool ink = m.peek(addr) >> (7 - (sx & 7)) & 1;
        rgb(ink ? attr & 7 : attr >> 3 & 7, attr & 0x40, c);
      }
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          uint8_t* p = &image[((size_t(y) * scale + dy) * w + size_t(x) * scale + dx) * 3];
          p[0] = c[0];
          p[1] = c[1];
          p[2] = c[2];
        }
    }

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = encode(f, image, w, h);
  return std::fclose(f) == 0 && ok;
}

}  // namespace speccy
