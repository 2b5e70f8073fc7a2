// Animated GIF files through giflib, frame after frame as a run makes
// them, in the sixteen colours of the display.  A build without giflib
// has this interface all the same: gif_supported() says so, and making
// one fails.
#pragma once

#include <memory>
#include <vector>

#include "media/picture.h"

namespace quorvane::media {

/// True when this build writes GIF files.
bool gif_supported();

class gif_writer {
 public:
  /// A GIF of frames `width` x `height` that loops for ever.  Throws
  /// media_error.
  gif_writer(unsigned width, unsigned height);
  ~gif_writer();
  gif_writer(const gif_writer&) = delete;
  gif_writer& operator=(const gif_writer&) = delete;

  /// The next frame, shown for `delay` hundredths of a second.  Only the
  /// part that differs from the frame before is stored.
  void add(const indexed_image& frame, unsigned delay);
  /// The whole file's bytes; no frame may be added after.
  std::vector<unsigned char> finish();

 private:
  struct state;
  std::unique_ptr<state> s_;
};

}  // namespace quorvane::media
