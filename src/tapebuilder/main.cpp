// quorvane-tape: a whole tape from a BASIC loader, screens, code and data;
// or a tape taken apart into those files again.
#include <iostream>

#include "tapebuilder/run.h"

int main(int argc, char* argv[]) { return quorvane::tapebuilder::run(argc, argv, std::cerr); }
