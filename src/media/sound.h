// Sound from a square signal: the Spectrum's beeper and its tape are a
// level that changes at moments timed in T-states of the Z80's clock,
// and a sound file wants samples at a fixed rate.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvane::media {

/// The Z80's clock in a 48K Spectrum: T-states a second.
inline constexpr std::uint64_t tstates_per_second = 3500000;
/// The sample rate of the sound written: a sound card's and a phone's.
inline constexpr unsigned sample_rate = 44100;

/// Samples a level that is high or low: each sample is the share of its
/// interval the level was high, 0 to 1, so that an edge between two
/// samples falls between them in proportion.  Times are T-states from the
/// sampler's start and never go back.
class level_sampler {
 public:
  explicit level_sampler(unsigned rate = sample_rate) : rate_(rate) {}
  /// The level is `high` from T-state `at` on.
  void set(std::uint64_t at, bool high);
  /// Samples up to T-state `end`, the last one whole or cut short.
  void finish(std::uint64_t end);
  const std::vector<float>& samples() const { return samples_; }

 private:
  void advance(std::uint64_t to);

  unsigned rate_;
  bool high_ = false;
  // Time in T-states times the rate, so that a sample is exactly
  // tstates_per_second of these units long.
  std::uint64_t at_ = 0;
  std::uint64_t high_units_ = 0;  // of the sample being made
  std::vector<float> samples_;
};

}  // namespace quorvane::media
