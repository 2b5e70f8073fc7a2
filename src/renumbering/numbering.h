// The lines' old numbers and their new ones, and where a jump to a given
// number lands in the renumbered program.
#pragma once

#include <utility>
#include <vector>

#include "quorvane/renumber.h"

namespace quorvane::renumber {

/// Where a jump to a line number goes once the lines have their new numbers.
struct target {
  int value = 0;         // the number to jump to now
  int line = -1;         // the old number of the line it reaches, -1 past the last line
  bool missing = false;  // no line had the number; the Spectrum went on at the next one
};

class numbering {
 public:
  /// The old numbers in program order, renumbered as asked.  A new number
  /// past 9999 or out of order with the lines kept is a fatal_error.
  numbering(std::vector<int> old_numbers, const request& how);
  /// The lines given new numbers in any order: lines moved.
  numbering(std::vector<int> old_numbers, std::vector<int> new_numbers);
  /// The lines keeping their numbers.
  explicit numbering(std::vector<int> old_numbers) : old_(std::move(old_numbers)), new_(old_), sorted_new_(old_) {}

  const std::vector<int>& old_numbers() const { return old_; }
  int new_number(std::size_t index) const { return new_[index]; }
  /// Where GO TO n (or RUN, RESTORE, LIST n) lands: the line numbered n, or
  /// the first line after n; past the last line it stays past the last line.
  target resolve(int n) const;
  /// The highest new number below `number`, -1 when there is none: the
  /// numbers between it and `number` are free.
  int new_number_below(int number) const;

 private:
  std::vector<int> old_, new_;
  std::vector<int> sorted_new_;  // the new numbers in the order of the new program
};

/// Checks that the numbers asked for are line numbers; a fatal_error if not.
void check_request(const request& how);

}  // namespace quorvane::renumber
