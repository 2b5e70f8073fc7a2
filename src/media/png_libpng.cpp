// PNG on libpng's simplified API, which does the colour types, bit
// depths, palettes and gamma for us.
#include <png.h>

#include <cstring>
#include <string>

#include "media/error.h"
#include "media/png.h"

namespace quorvane::media {

bool png_supported() { return true; }

bool looks_like_png(std::span<const unsigned char> bytes) {
  // The length is tested first because png_sig_cmp reads eight bytes whatever the span holds.
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

rgb_image decode_png(std::span<const unsigned char> bytes, unsigned max_width, unsigned max_height) {
  png_image png;
  // libpng requires the structure to be zeroed and its version set before the first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  // This reads the header only, so the size is known and can be refused before any pixel buffer is
  // allocated.
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    throw media_error(std::string("cannot read the PNG image: ") + png.message);
  if (png.width > max_width || png.height > max_height) {
    // From a successful begin until the finishing read, libpng holds memory for the image; leaving
    // in between has to release it.
    png_image_free(&png);
    throw media_error("the picture is " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                      " pixels, more than the " + std::to_string(max_width) + "x" + std::to_string(max_height) +
                      " that fit");
  }
  // Asking for RGBA makes libpng convert every kind of PNG to four bytes a pixel, and keeps the
  // alpha for the blending below.
  png.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr))
    throw media_error(std::string("cannot read the PNG image: ") + png.message);
  rgb_image image{png.width, png.height, {}};
  image.rgb.resize(std::size_t(png.width) * png.height * 3);
  // Each channel is scaled by its alpha and rounded down: 200 at alpha 128 becomes 25600 / 255 =
  // 100, and alpha 0 gives black.
  for (std::size_t i = 0, n = std::size_t(png.width) * png.height; i < n; ++i)
    for (int c = 0; c < 3; ++c)  // over black, as the Spectrum's border is at power-on
      image.rgb[3 * i + c] = static_cast<unsigned char>(rgba[4 * i + c] * rgba[4 * i + 3] / 255);
  return image;
}

std::vector<unsigned char> encode_png(const rgb_image& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // A first pass that stores nothing and only sets size, so that the buffer can be allocated for
  // the second.
  if (!png_image_write_get_memory_size(png, size, 0, image.rgb.data(), 0, nullptr))
    throw media_error(std::string("cannot make the PNG image: ") + png.message);
  std::vector<unsigned char> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr))
    throw media_error(std::string("cannot make the PNG image: ") + png.message);
  // The write sets size to the bytes it produced, and the vector is cut to match.
  bytes.resize(size);
  return bytes;
}

}  // namespace quorvane::media
