// One whole run of the converter, as main makes it.
#pragma once

#include "io/program_io.h"

namespace quorvane {

/// Reads the options, converts the input and writes the output.  Returns
/// the exit status: 0 on success, 1 after printing the error on io.err.
int run(io::program_args args, io::program_io& io);

}  // namespace quorvane
