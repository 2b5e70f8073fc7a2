// quorvane-list: a tape or program image in, its BASIC program out as a
// listing that quorvane converts back into the same bytes.
#include "list/run.h"

int main(int argc, char** argv) { return quorvane::io::main_of(argc, argv, quorvane::list::run); }
