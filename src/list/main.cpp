// quorvane-list: a tape or program image in, its BASIC program out as a
// listing that quorvane converts back into the same bytes.
#include <cstdio>
#include <stdexcept>

#include "list/run.h"

int main(int argc, char* argv[]) {
  try {
    return quorvane::list::run(argc, argv);
  } catch (const std::runtime_error& e) {
    // quorvane-list's own failures, and those of the translation it checks
    // each line with.
    std::fputs(e.what(), stderr);
    return 1;
  }
}
