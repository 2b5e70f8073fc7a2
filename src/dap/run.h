// quorvane-dap's command line and its conversation with the client.
#pragma once

#include "io/program_io.h"

namespace quorvane::dap {

int run(io::program_args args, io::program_io& io);

}  // namespace quorvane::dap
