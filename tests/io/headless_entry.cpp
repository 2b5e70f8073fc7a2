// quorvane-run's run under another name: its namespace is called like the
// converter's run, and one file cannot include both.
#include "headless_entry.h"

#include "run/options.h"
#include "run/run.h"

namespace test {

int run_headless(quorvane::io::program_args args, quorvane::io::program_io& io) { return quorvane::run::run(args, io); }

std::string headless_usage() { return quorvane::run::usage; }

}  // namespace test
