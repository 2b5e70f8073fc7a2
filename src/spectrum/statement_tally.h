// How often each BASIC statement ran and the T-states it took, gathered
// from the session's statement starts: what --coverage and --profile
// write.  A statement's time runs from its start to the next statement's,
// interrupts and waits for keys included; the edit line's statements (a
// command typed) count for nothing.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "quorvane/spectrum.h"

namespace quorvane::spectrum {

struct statement_stats {
  unsigned line = 0, statement = 0;
  std::uint64_t runs = 0;
  std::uint64_t tstates = 0;
};

class statement_tally {
 public:
  /// The session's observer.
  void started(const statement_start& s);
  /// The run has ended at machine time `now`: the last statement's time.
  void finish(std::uint64_t now);
  /// Every statement that ran, in no order.
  std::vector<statement_stats> statements() const;

 private:
  static std::uint32_t key(unsigned line, unsigned statement) { return std::uint32_t(line) << 8 | statement; }
  std::unordered_map<std::uint32_t, statement_stats> stats_;
  statement_stats* current_ = nullptr;  // the statement whose time runs now
  std::uint64_t since_ = 0;
};

}  // namespace quorvane::spectrum
