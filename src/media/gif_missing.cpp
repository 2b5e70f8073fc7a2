// GIF in a build without giflib: refused with the reason.
#include "media/error.h"
#include "media/gif.h"

namespace quorvane::media {

struct gif_writer::state {};

bool gif_supported() { return false; }

gif_writer::gif_writer(unsigned, unsigned) {
  throw media_error("this build has no GIF support (install libgif-dev and build again)");
}

gif_writer::~gif_writer() = default;

void gif_writer::add(const indexed_image&, unsigned) {}

std::vector<unsigned char> gif_writer::finish() { return {}; }

}  // namespace quorvane::media
