/*
 * Passes the arguments and standard streams to the checker and returns its exit status.
 */
#include <cstdio>

#include "check/run.h"

int main(int argc, char* argv[]) { return quorvane::check::run_check({argv + 1, argv + argc}, stdin, stderr); }
