// The command line of quorvane-check.
#pragma once

#include <string>
#include <vector>

#include "syntax/listing_check.h"
#include "io/options.h"
#include "io/program_io.h"
#include "listing/options_line.h"

namespace quorvane::check {

struct check_options {
  check_settings how;
  listing::listing_options given;  // -l, -s, -i, -m: what wins over a listing's options line
  std::vector<std::string> files;  // "-" is standard input
};

/// Thrown for a command line that cannot be run; main prints the message
/// and the usage and exits with status 2.
struct usage_error {
  std::string message;
};

/// Reads the command line, args[0] the program's name; -h, --help and
/// --version are answered before.
check_options parse_options(io::program_args args);

/// Every option, its letter and its long name.
extern const io::option option_table[5];

inline constexpr const char* usage_text =
    "usage: quorvane-check [-l] [-m 48|128] [-s line] [-i incr] [-W [no-]NAME|all] FILE...\n"
    "  -l, --labels         labels mode: no line numbers; @name: defines a label\n"
    "  -m, --machine 128    the 128K's BASIC, with PLAY and SPECTRUM (default 48)\n"
    "  -s, --start line     labels mode: the first line number (default 10)\n"
    "  -i, --step incr      labels mode: the step between line numbers (default 2)\n"
    "  -W, --warn NAME      turn a warning on (-W no-NAME turns it off; -W all, or -Wall, every one):\n"
    "                       on by default, where the Spectrum stops with a report:\n"
    "                         colour      a constant colour out of range (K Invalid colour)\n"
    "                         subscripts  a constant subscript outside a DIM (3 Subscript wrong)\n"
    "                         next        NEXT of a variable no FOR sets (1 NEXT without FOR)\n"
    "                         unassigned  a variable nothing gives a value (2 Variable not found)\n"
    "                         memory      a program too big to load (4 Out of memory)\n"
    "                         joined      two strings side by side, stored as one\n"
    "                       off by default:\n"
    "                         for         a FOR whose variable no NEXT names\n"
    "                         return      RETURN in a program without GO SUB\n"
    "                         jumps       jumps to lines the program lacks, which go on at the next\n"
    "                         typed       lines that run as stored but that the Spectrum refuses typed\n"
    "  -h, --help           give this usage help\n"
    "  --version            print the version\n"
    "  FILE                 a listing; - reads standard input; -- ends the options\n"
    "Exit status: 0 no errors (warnings may have been printed), 1 errors found,\n"
    "2 nothing tried: usage, a file that cannot be read.\n";

}  // namespace quorvane::check
