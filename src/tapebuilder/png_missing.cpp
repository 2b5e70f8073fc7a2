// The PNG interface of a build without libpng: PNG files are recognised,
// and refused with a message that says why.
#include <cstring>

#include "tapebuilder/failure.h"
#include "tapebuilder/png_image.h"

namespace quorvane::tapebuilder {

static const char no_png[] = "this quorvane-tape was built without PNG support (install libpng-dev and build again)";

bool png_supported() { return false; }

bool looks_like_png(std::span<const unsigned char> bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1A\n", 8) == 0;
}

rgb_image decode_png(std::span<const unsigned char>, const std::string& file, unsigned, unsigned) {
  fail(file + ": " + no_png);
}

std::vector<unsigned char> encode_png(const rgb_image&, const std::string& file) { fail(file + ": " + no_png); }

}  // namespace quorvane::tapebuilder
