/*
 * Passes the arguments and the server's run function to main_of, whose result is the exit status.
 */
#include "io/program_io.h"
#include "lsp/run.h"

int main(int argc, char** argv) { return quorvane::io::main_of(argc, argv, quorvane::lsp::run); }
