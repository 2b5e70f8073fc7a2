// quorvane-list: a tape or program image in, its BASIC program out as a
// listing that quorvane converts back into the same bytes.
#include <cstdio>

#include "core/diag.h"
#include "list/run.h"

int main(int argc, char* argv[]) {
  try {
    return quorvane::list::run(argc, argv);
  } catch (const quorvane::fatal_error& e) {
    std::fputs(e.what(), stderr);
    return 1;
  }
}
