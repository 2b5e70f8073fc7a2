// PNG pictures in and out, on libpng's simplified API.  A build without
// libpng has this interface all the same: png_supported() says so, and
// every reading or writing fails.
#pragma once

#include <span>
#include <vector>

#include "media/picture.h"

namespace quorvane::media {

/// True when this build reads and writes PNG files.
bool png_supported();

/// Does the file start with the PNG signature?
bool looks_like_png(std::span<const unsigned char> bytes);

/// Decodes a PNG file's bytes; transparent pixels are taken as black.  A
/// picture larger than max_width x max_height is refused before it is
/// decoded.  Throws media_error with the reason.
rgb_image decode_png(std::span<const unsigned char> bytes, unsigned max_width, unsigned max_height);

/// The picture as a PNG file's bytes (8-bit RGB).  Throws media_error.
std::vector<unsigned char> encode_png(const rgb_image& image);

}  // namespace quorvane::media
