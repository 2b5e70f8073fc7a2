// quorvane-tape: a whole tape from a BASIC loader, screens, code and data;
// or a tape taken apart into those files again.
#include "tapebuilder/run.h"

int main(int argc, char** argv) { return quorvane::io::main_of(argc, argv, quorvane::tapebuilder::run); }
