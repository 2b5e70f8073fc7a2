// One whole run of the converter, as main makes it.
#pragma once

namespace quorvane {

/// Reads the options, converts the input and writes the output.  Returns
/// the exit status: 0 on success, 1 after printing the error on stderr.
int run(int argc, char* const argv[]);

}  // namespace quorvane
