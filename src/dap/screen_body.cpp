#include "dap/screen_body.h"

#include "media/png.h"
#include "spectrum/screen.h"

namespace quorvane::dap {

std::string base64(std::string_view bytes) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    unsigned v = 0;
    for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? digits[v >> (18 - 6 * k) & 63] : '=';
  }
  return out;
}

// A Spectrum pixel a pixel: a client scales the picture as it shows it, and
// a quarter of the pixels of quorvane-run --png is a quarter of the time at
// every stop.
json screen_body(const spectrum::machine& m) {
  std::vector<unsigned char> png = media::encode_png(media::rgb_of(spectrum::screen_picture(m, 1, false)));
  return {{"png", base64(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))},
          {"text", spectrum::screen_text(m)}};
}

}  // namespace quorvane::dap
