// libspectrum plays the tape as edges, each after its wait in T-states:
// for a standard block the pilot tone of 2168 T-states a pulse (8063
// pulses before a header, 3223 before data), the sync pulses of 667 and
// 735, a bit as two pulses of 855 (0) or 1710 (1), then the block's pause.
// The edges are sampled as a square wave at full swing, so that the
// threshold of whatever reads it falls between its levels.
#include "tapebuilder/tape_sound.h"

#include <libspectrum.h>

#include <cstdint>

#include "media/error.h"
#include "media/sound.h"
#include "media/wav.h"
#include "tapebuilder/failure.h"

namespace quorvane::tapebuilder {
namespace {

constexpr float swing = 0.8f;  // of full scale, either side of silence
// A tape is a few minutes long; one that plays on past this loops (a TZX
// jump back) and would fill the memory with its sound.
constexpr std::uint64_t longest = 30 * 60 * media::tstates_per_second;

// libspectrum prints its own complaints on stderr; quorvane-tape says what
// went wrong in its own words instead.
libspectrum_error quiet(libspectrum_error error, const char*, va_list) { return error; }

void start_libspectrum(const std::string& file) {
  static const bool started = [] {
    libspectrum_error_function = quiet;
    return libspectrum_init() == LIBSPECTRUM_ERROR_NONE;
  }();
  if (!started) fail_about(file, "libspectrum could not start");
}

// The tape played from its first block to its end.
media::level_sampler play(libspectrum_tape* tape, const std::string& file) {
  media::level_sampler sound;
  bool level = false;
  std::uint64_t now = 0;
  sound.set(0, level);
  for (;;) {
    libspectrum_dword wait = 0;
    int flags = 0;
    if (libspectrum_tape_get_next_edge(&wait, &flags, tape) != LIBSPECTRUM_ERROR_NONE)
      fail_about(file, "libspectrum could not play the tape");
    if (!(flags & LIBSPECTRUM_TAPE_FLAGS_NO_EDGE)) level = !level;
    if (flags & LIBSPECTRUM_TAPE_FLAGS_LEVEL_LOW) level = false;
    if (flags & LIBSPECTRUM_TAPE_FLAGS_LEVEL_HIGH) level = true;
    sound.set(now, level);
    now += wait;
    if (flags & LIBSPECTRUM_TAPE_FLAGS_TAPE) break;
    if (now > longest) fail_about(file, "the tape plays for more than 30 minutes; it does not end");
  }
  sound.finish(now);
  return sound;
}

}  // namespace

std::vector<unsigned char> tape_sound(std::span<const unsigned char> tape, const std::string& file) {
  if (!media::wav_supported())
    fail_about(file, "this quorvane-tape was built without WAV support (install libsndfile1-dev and build again)");
  start_libspectrum(file);
  libspectrum_tape* t = libspectrum_tape_alloc();
  if (libspectrum_tape_read(t, tape.data(), tape.size(), LIBSPECTRUM_ID_UNKNOWN, nullptr) != LIBSPECTRUM_ERROR_NONE) {
    libspectrum_tape_free(t);
    fail_about(file, "libspectrum could not read the tape");
  }
  media::level_sampler sound;
  try {
    sound = play(t, file);
  } catch (...) {
    libspectrum_tape_free(t);
    throw;
  }
  libspectrum_tape_free(t);
  std::vector<float> samples(sound.samples());
  for (float& s : samples) s = swing * (2 * s - 1);
  try {
    return media::encode_wav(samples, media::sample_rate);
  } catch (const media::media_error& e) {
    fail_about(file, e.what());
  }
}

}  // namespace quorvane::tapebuilder
