// quorvane-run's run under another name: its namespace is called like the
// converter's run, and one file cannot include both.
#include "headless_entry.h"

#include "run/run.h"

namespace test {

int run_headless(quorvane::io::program_args args, quorvane::io::program_io& io) { return quorvane::run::run(args, io); }

}  // namespace test
