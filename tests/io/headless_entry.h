// quorvane-run's run, for the tests of every program that include the
// converter's run as well.
#pragma once

#include <string>

#include "io/program_io.h"

namespace test {

int run_headless(quorvane::io::program_args args, quorvane::io::program_io& io);

/// quorvane-run's usage text, which it prints behind a bad command line.
std::string headless_usage();

}  // namespace test
