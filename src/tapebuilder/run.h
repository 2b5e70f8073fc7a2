// One whole run of quorvane-tape, as main makes it.
#pragma once

#include "io/program_io.h"

namespace quorvane::tapebuilder {

/// Reads the options, builds or takes apart the tape and writes the files.
/// Messages go to io.err.  Returns the exit status: 0 done, 2 taken apart
/// but the rebuild will differ (each difference reported), 1 after an
/// error (a usage error included), with no file written.
int run(io::program_args args, io::program_io& io);

}  // namespace quorvane::tapebuilder
