// WAV files through libsndfile: 16-bit mono PCM.  A build without
// libsndfile has this interface all the same: wav_supported() says so,
// and writing fails.
#pragma once

#include <span>
#include <vector>

namespace quorvane::media {

/// True when this build writes WAV files.
bool wav_supported();

/// Samples from -1 to 1 (beyond is clipped) at `rate` a second, as a WAV
/// file's bytes.  Throws media_error.
std::vector<unsigned char> encode_wav(std::span<const float> samples, unsigned rate);

}  // namespace quorvane::media
