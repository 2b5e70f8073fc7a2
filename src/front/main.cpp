/*
 * Hands the command line to run and returns its result.
 */
#include "front/run.h"

int main(int argc, char** argv) { return quorvane::run(argc, argv); }
