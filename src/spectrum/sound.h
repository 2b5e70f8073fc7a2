// The Spectrum's sound as it is made: the beeper (bit 4 of what is written
// to the ULA's port) and, when asked for, the tape's signal as the deck
// plays it into EAR, which a real Spectrum's speaker lets through too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "media/sound.h"
#include "spectrum/machine.h"
#include "spectrum/tape_deck.h"

namespace quorvane::spectrum {

class sound_recorder : public ula_listener, public tape_listener {
 public:
  explicit sound_recorder(bool with_tape) : with_tape_(with_tape) {}

  /// The recording starts at machine time `at`; what came before is not
  /// heard, but the levels it left are.
  void start(std::uint64_t at);
  void ula_written(std::uint64_t at, std::uint8_t value) override;
  void tape_level(std::uint64_t at, bool high) override;

  /// The sound up to machine time `end`, or the first `longest` T-states
  /// of it: samples from -1 to 1 at media::sample_rate, through a
  /// speaker's coupling, so that a level held is silence.
  std::vector<float> finish(std::uint64_t end);
  /// The recording was cut at `longest`.
  bool cut() const { return cut_; }

  /// Ten minutes: 26 million samples, 100 MB while they are made.
  static constexpr std::uint64_t longest = 10 * 60 * media::tstates_per_second;

 private:
  bool with_tape_;
  std::optional<std::uint64_t> start_;
  bool beeper_ = false, tape_ = false;  // the levels before the start
  bool cut_ = false;
  media::level_sampler beeper_samples_, tape_samples_;
};

}  // namespace quorvane::spectrum
