// A whole run of quorvane-list, as main makes it.
#pragma once

namespace quorvane::list {

/// Reads the command line, lists (or catalogues) the input and writes the
/// output; notes, warnings and errors go to standard error.  Returns the
/// exit status: 0 the listing rebuilds the program exactly, 2 it does not,
/// 1 nothing was listed.
int run(int argc, char* const argv[]);

}  // namespace quorvane::list
