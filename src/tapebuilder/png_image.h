// PNG images in and out, behind one small interface so that nothing else
// depends on the PNG library, and so that quorvane-tape builds without it
// (then every call fails with a message saying so).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace quorvane::tapebuilder {

struct rgb_image {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgb;  // row after row, three bytes a pixel
};

/// True when this build reads and writes PNG files.
bool png_supported();

/// Does the file start with the PNG signature?
bool looks_like_png(std::span<const unsigned char> bytes);

/// Decodes a PNG file's bytes; transparent pixels are taken as black.  A
/// picture larger than max_width x max_height is refused before it is
/// decoded.  Fails with a message that names the file.
rgb_image decode_png(std::span<const unsigned char> bytes, const std::string& file, unsigned max_width,
                     unsigned max_height);

/// The image as a PNG file's bytes.
std::vector<unsigned char> encode_png(const rgb_image& image, const std::string& file);

}  // namespace quorvane::tapebuilder
