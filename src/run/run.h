// A whole run of quorvane-run, as main makes it.
#pragma once

#include "io/program_io.h"

namespace quorvane::run {

/// Reads the command line, runs the program and writes what was asked for.
/// Returns the exit status: 0 the program ended with 0 OK or 9 STOP
/// statement, or still runs or waits at the end; 1 it ended with another
/// report; 2 it could not be run.
int run(io::program_args args, io::program_io& io);

}  // namespace quorvane::run
