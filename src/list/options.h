// The command line of quorvane-list.
#pragma once

#include <string>

#include "io/options.h"
#include "io/program_io.h"

namespace quorvane::list {

struct options {
  bool force_raw = false;    // -r: the input is a raw program image
  bool readable = false;     // -R: readable rather than exact where the two differ
  bool exact = false;        // --exact: status 1 unless the listing rebuilds the program exactly
  bool catalogue = false;    // -c: a table of every block instead of a listing
  bool every = false;        // -a: list every program of the tape
  int program_number = 0;    // -p: list this program of the tape (0: not given)
  std::string program_name;  // -n: list the program of this name
  bool by_name = false;
  std::string output = "-";  // -o
  std::string input;         // "-" is standard input
};

/// Reads the options, in any order around the one input file name; flags
/// may be grouped (-rR) and an option's argument may follow its letter
/// (-p2); args[0] is the program's name.  A bad command line is a
/// cannot_try.  -h, --help and --version are answered before.
options parse_options(io::program_args args);

/// Every option, its letter and its long name.
extern const io::option option_table[8];

/// The usage text.
const char* usage();

}  // namespace quorvane::list
