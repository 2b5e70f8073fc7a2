// quorvane-renumber: a listing renumbered, its jumps following their lines.
#include "io/program_io.h"
#include "renumber/run.h"

int main(int argc, char** argv) { return quorvane::io::main_of(argc, argv, quorvane::renumber::run); }
