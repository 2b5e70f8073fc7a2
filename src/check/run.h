// quorvane-check as a whole: options, each file checked, the exit status.
#pragma once

#include "io/program_io.h"

namespace quorvane::check {

/// Runs quorvane-check (args[0] the program's name), diagnostics on io.err.
/// Returns 0 with no error, 1 with errors, 2 for a usage error or an input
/// that cannot be read.
int run(io::program_args args, io::program_io& io);

}  // namespace quorvane::check
