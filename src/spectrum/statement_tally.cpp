/*
 * Charges the time between one statement's start and the next to the earlier one.
 */
#include "spectrum/statement_tally.h"

namespace quorvane::spectrum {

void statement_tally::started(const statement_start& s) {
  finish(s.tstate);
  since_ = s.tstate;
  // finish() has left current_ null, so a typed command's time is charged to nothing.
  if (s.line >= command_line) return;
  statement_stats& st = stats_[key(s.line, s.statement)];
  st.line = s.line;
  st.statement = s.statement;
  ++st.runs;
  // Rehashing an unordered_map moves no elements, so this pointer outlives later insertions.
  current_ = &st;
}

void statement_tally::finish(std::uint64_t now) {
  if (current_) current_->tstates += now - since_;
  current_ = nullptr;
  since_ = now;
}

std::vector<statement_stats> statement_tally::statements() const {
  std::vector<statement_stats> all;
  all.reserve(stats_.size());
  for (const auto& [k, st] : stats_) all.push_back(st);
  return all;
}

}  // namespace quorvane::spectrum
