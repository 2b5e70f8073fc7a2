// The variables that jumps go to, and which of them can follow the new
// numbering: a variable given only constants that name lines (by LET, by
// READ of DATA items that are certain to be its, or counted through lines
// by a FOR loop that stays evenly spaced) has those constants rewritten;
// any other is warned about at the jump and at each place that gives it a
// value.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "renumbering/numbered_listing.h"
#include "renumbering/numbering.h"
#include "renumbering/source_text.h"

namespace quorvane::renumber {

/// A FOR loop counted through lines, as it is rewritten.
struct loop_rewrite {
  int start = 0, limit = 0, step = 0;  // the new constants; step negative to count down
  bool write_start = false, write_limit = false, write_step = false;
  bool insert_step = false;  // no STEP was written, and one is needed now
};

struct variable_plan {
  std::set<std::string> rewritten;                 // the variables whose values follow their lines
  std::vector<bool> data;                          // by index in numbered_listing::data: an item to rewrite
  std::vector<std::string> data_names;             // the variable each such item is read into
  std::vector<std::optional<loop_rewrite>> loops;  // by index in numbered_listing::uses
  std::vector<note> warnings;                      // the jumps' warnings kept, and those of the assignments
};

/// Makes a FOR loop count as planned: the edits, and the text of the note
/// that says so; returns how many characters the text grew, none when
/// nothing changes.
std::optional<long> rewrite_loop(const placed_use& u, const loop_rewrite& r, std::vector<edit>& edits,
                                 std::string& said);

/// Rewrites the ranges to read `text`; returns how many characters more they hold.
long rewrite_text(const text_ranges& ranges, std::string text, std::vector<edit>& edits);

variable_plan plan_variables(const source_text& source, const numbered_listing& listing, const numbering& numbers);

}  // namespace quorvane::renumber
