// One whole run of quorvane-tape, as main makes it.
#pragma once

#include <ostream>

namespace quorvane::tapebuilder {

/// Reads the options, builds or takes apart the tape and writes the files.
/// Messages go to err.  Returns the exit status: 0 done, 2 taken apart but
/// the rebuild will differ (each difference reported), 1 after an error,
/// with no file written.
int run(int argc, char* const argv[], std::ostream& err);

}  // namespace quorvane::tapebuilder
