// What --coverage and --profile write: the statements that ran, as an lcov
// tracefile of the listing and as a table sorted by the time they took.
#pragma once

#include <string>
#include <vector>

#include "spectrum/machine.h"
#include "spectrum/program_file.h"
#include "spectrum/statement_tally.h"

namespace quorvane::run {

/// Where the program came from: its file, and the text line of each
/// program line when it was a listing (else lines are named by number).
struct program_source {
  std::string path;                          // as SF: names it
  std::vector<spectrum::source_line> lines;  // empty for a tape or an image
};

/// The lcov tracefile: one record for the program's file, a DA line for
/// every program line (the listing's, else those in memory at the end)
/// with the runs of its busiest statement, and the statements that ran as
/// FN/FNDA pairs named LINE:STATEMENT.
std::string lcov_tracefile(const program_source& src, const spectrum::machine& m,
                           const std::vector<spectrum::statement_stats>& ran);

/// The profile: every statement that ran, the costliest first, with its
/// T-states, its share of them all, its runs and its text line.
std::string profile_table(const program_source& src, const std::vector<spectrum::statement_stats>& ran);

}  // namespace quorvane::run
