/*
 * Pairs the old line numbers with the new ones and answers where a jump lands afterwards. The
 * constructors fill old_ and new_, which share an index, and sorted_new_, the same new numbers
 * ascending. resolve and new_number_below are binary searches, so the old numbers must come in
 * ascending.
 */
#include "renumbering/numbering.h"

#include <algorithm>
#include <utility>

#include "core/diag.h"
#include "core/limits.h"

namespace quorvane::renumber {

void check_request(const request& how) {
  auto line_number = [](int n) { return n >= 0 && n <= max_line_number; };
  if (!line_number(how.start)) fatal("the first new number, %d, is not a line number (0 to 9999)\n", how.start);
  if (how.step < 1 || how.step > max_line_number) fatal("the step, %d, is not 1 to 9999\n", how.step);
  if (!line_number(how.first) || !line_number(how.last) || how.first > how.last)
    fatal("the lines to renumber, %d to %d, are no range of line numbers (0 to 9999)\n", how.first, how.last);
}

numbering::numbering(std::vector<int> old_numbers, const request& how) : old_(std::move(old_numbers)), new_(old_) {
  auto from = std::lower_bound(old_.begin(), old_.end(), how.first);
  auto to = std::upper_bound(from, old_.end(), how.last);
  std::size_t first = static_cast<std::size_t>(from - old_.begin()), last = static_cast<std::size_t>(to - old_.begin());
  if (first == last) fatal("there is no line from %d to %d to renumber\n", how.first, how.last);
  long number = how.start;
  for (std::size_t i = first; i < last; ++i, number += how.step) {
    if (number > max_line_number) fatal("line %d would be numbered %ld, past 9999\n", old_[i], number);
    new_[i] = static_cast<int>(number);
  }
  // The lines outside the range keep their numbers; the range must still
  // fit between them, since a listing's lines go up.
  if (first > 0 && new_[first] <= old_[first - 1])
    fatal("the first new number, %d, is not above line %d, which is kept\n", new_[first], old_[first - 1]);
  if (last < old_.size() && new_[last - 1] >= old_[last])
    fatal("the last new number, %d, is not below line %d, which is kept\n", new_[last - 1], old_[last]);
  // No sort is needed: given a step of at least 1, which check_request demands, the two checks
  // above leave new_ ascending.
  sorted_new_ = new_;
}

numbering::numbering(std::vector<int> old_numbers, std::vector<int> new_numbers)
    : old_(std::move(old_numbers)), new_(std::move(new_numbers)), sorted_new_(new_) {
  // Moved lines can leave new_ out of order; sorting the copy keeps new_ paired with old_ by
  // index.
  std::sort(sorted_new_.begin(), sorted_new_.end());
}

int numbering::new_number_below(int number) const {
  auto at = std::lower_bound(sorted_new_.begin(), sorted_new_.end(), number);
  return at == sorted_new_.begin() ? -1 : *(at - 1);
}

target numbering::resolve(int n) const {
  auto at = std::lower_bound(old_.begin(), old_.end(), n);
  if (at == old_.end()) {
    // Past the last line the program ends; it must still be past it.
    int last = sorted_new_.empty() ? -1 : sorted_new_.back();
    // With 600 as the highest new number, a jump to 500 becomes 601 and one to 700 stays.
    return {n > last ? n : last + 1, -1, false};
  }
  std::size_t i = static_cast<std::size_t>(at - old_.begin());
  return {new_[i], *at, *at != n};
}

}  // namespace quorvane::renumber
