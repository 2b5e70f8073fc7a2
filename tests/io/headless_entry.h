// quorvane-run's run, for the tests of every program that include the
// converter's run as well.
#pragma once

#include "io/program_io.h"

namespace test {

int run_headless(quorvane::io::program_args args, quorvane::io::program_io& io);

}  // namespace test
