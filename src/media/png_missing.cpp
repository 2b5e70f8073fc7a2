// PNG in a build without libpng: PNG files are recognised, and every
// reading or writing refused with the reason.
#include <cstring>

#include "media/error.h"
#include "media/png.h"

namespace quorvane::media {
namespace {

constexpr const char* no_png = "this build has no PNG support (install libpng-dev and build again)";

}  // namespace

bool png_supported() { return false; }

bool looks_like_png(std::span<const unsigned char> bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1A\n", 8) == 0;
}

rgb_image decode_png(std::span<const unsigned char>, unsigned, unsigned) { throw media_error(no_png); }

std::vector<unsigned char> encode_png(const rgb_image&) { throw media_error(no_png); }

}  // namespace quorvane::media
