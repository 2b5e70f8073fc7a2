/*
 * Passes run to main_of, whose result becomes the exit status.
 */
#include "dap/run.h"

int main(int argc, char** argv) { return quorvane::io::main_of(argc, argv, quorvane::dap::run); }
