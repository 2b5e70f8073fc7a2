// WAV in a build without libsndfile: refused with the reason.
#include "media/error.h"
#include "media/wav.h"

namespace quorvane::media {

bool wav_supported() { return false; }

std::vector<unsigned char> encode_wav(std::span<const float>, unsigned) {
  throw media_error("this build has no WAV support (install libsndfile1-dev and build again)");
}

}  // namespace quorvane::media
