// The display as a picture, drawn by the media layer.
#include "media/png.h"
#include "spectrum/screen.h"

namespace quorvane::spectrum {
namespace {

constexpr unsigned border = 32;  // Spectrum pixels of border around the 256x192 paper

}  // namespace

media::indexed_image screen_picture(const machine& m, unsigned scale, bool flashing) {
  // The ULA swaps a FLASH cell's INK and PAPER every 16 frames.
  bool swapped = flashing && (m.frames() / 16) % 2 == 1;
  return media::screen_picture(screen_memory(m), {border, m.border(), scale, swapped});
}

std::string screen_png(const machine& m) {
  std::vector<unsigned char> png = media::encode_png(media::rgb_of(screen_picture(m, 2, false)));
  return std::string(png.begin(), png.end());
}

}  // namespace quorvane::spectrum
