// quorvane-renumber's whole run, as main calls it.
#pragma once

#include "io/program_io.h"

namespace quorvane::renumber {

/// Renumbers the listing the command line names; returns the exit status:
/// 0, 2 when a jump was left as it is, 1 when nothing was written.
int run(io::program_args args, io::program_io& io);

}  // namespace quorvane::renumber
