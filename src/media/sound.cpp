/*
 * Adds up the high time within each sample's interval. set() and finish() both go through
 * advance(), which books the time passed under the old level.
 */
#include "media/sound.h"

namespace quorvane::media {

void level_sampler::advance(std::uint64_t to) {
  constexpr std::uint64_t span = tstates_per_second;  // one sample, in units
  // At rate 44100, T-state 100 is 4410000 units: one whole sample, then 910000 units of the next.
  while (to >= (at_ / span + 1) * span) {
    std::uint64_t boundary = (at_ / span + 1) * span;
    if (high_) high_units_ += boundary - at_;
    samples_.push_back(float(double(high_units_) / double(span)));
    high_units_ = 0;
    at_ = boundary;
  }
  if (to > at_) {
    if (high_) high_units_ += to - at_;
    at_ = to;
  }
}

void level_sampler::set(std::uint64_t at, bool high) {
  advance(at * rate_);
  high_ = high;
}

void level_sampler::finish(std::uint64_t end) {
  advance(end * rate_);
  // A cut sample is divided by its own shorter length; moving at_ to the boundary keeps it from
  // being sampled twice.
  if (at_ % tstates_per_second) {
    samples_.push_back(float(double(high_units_) / double(at_ % tstates_per_second)));
    high_units_ = 0;
    at_ = (at_ / tstates_per_second + 1) * tstates_per_second;
  }
}

}  // namespace quorvane::media
