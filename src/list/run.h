// A whole run of quorvane-list, as main makes it.
#pragma once

#include "io/program_io.h"

namespace quorvane::list {

/// Reads the command line, lists (or catalogues) the input and writes the
/// output; notes, warnings and errors go to io.err.  Returns the exit
/// status: 0 the listing rebuilds the program exactly, 2 it does not, 1
/// nothing was listed (a usage error included).
int run(io::program_args args, io::program_io& io);

}  // namespace quorvane::list
