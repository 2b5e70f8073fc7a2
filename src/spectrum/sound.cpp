/*
 * Turns timed beeper and tape levels into one track of samples. Levels that arrive before start()
 * are only remembered, to seed the samplers; later ones are stored relative to the start until
 * finish() mixes and filters them.
 */
#include "spectrum/sound.h"

#include <numbers>

namespace quorvane::spectrum {
namespace {

constexpr std::uint8_t beeper_bit = 0x10;
// How loud each source is; together they stay within full scale.
constexpr float beeper_volume = 0.7f, tape_volume = 0.25f;
// The coupling to the speaker passes nothing below about 10 Hz.
constexpr double coupling_hz = 10;

// A first-order high-pass filter: what stays level fades to silence.
void couple(std::vector<float>& samples) {
  const double keep = 1 - 2 * std::numbers::pi * coupling_hz / media::sample_rate;
  // Taking the first sample as the previous input makes the first output 0, so a level already
  // high makes no click.
  double last_in = samples.empty() ? 0 : samples.front(), out = 0;
  for (float& s : samples) {
    out = s - last_in + keep * out;
    last_in = s;
    s = float(out);
  }
}

}  // namespace

void sound_recorder::start(std::uint64_t at) {
  start_ = at;
  beeper_samples_.set(0, beeper_);
  tape_samples_.set(0, tape_);
}

void sound_recorder::ula_written(std::uint64_t at, std::uint8_t value) {
  bool high = value & beeper_bit;
  // Returning early here also keeps the unsigned subtraction below from wrapping.
  if (!start_ || at < *start_) {
    beeper_ = high;
    return;
  }
  if (at - *start_ < longest) beeper_samples_.set(at - *start_, high);
}

void sound_recorder::tape_level(std::uint64_t at, bool high) {
  if (!with_tape_) return;
  if (!start_ || at < *start_) {
    tape_ = high;
    return;
  }
  if (at - *start_ < longest) tape_samples_.set(at - *start_, high);
}

std::vector<float> sound_recorder::finish(std::uint64_t end) {
  // Never started: starting at the end gives a length of zero.
  if (!start_) start(end);
  std::uint64_t length = end > *start_ ? end - *start_ : 0;
  cut_ = length > longest;
  if (cut_) length = longest;
  beeper_samples_.finish(length);
  if (with_tape_) tape_samples_.finish(length);
  std::vector<float> out(beeper_samples_.samples().size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = beeper_volume * beeper_samples_.samples()[i];
    // Both samplers were finished at the same length, so one index serves both.
    if (with_tape_) out[i] += tape_volume * tape_samples_.samples()[i];
  }
  couple(out);
  return out;
}

}  // namespace quorvane::spectrum
