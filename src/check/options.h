// The command line of quorvane-check.
#pragma once

#include <string>
#include <vector>

#include "check/listing_check.h"

namespace quorvane::check {

struct check_options {
  check_settings how;
  std::vector<std::string> files;  // "-" is standard input
};

/// Thrown for a command line that cannot be run; main prints the message
/// and the usage and exits with status 2.
struct usage_error {
  std::string message;
};

check_options parse_options(const std::vector<std::string>& args);

inline constexpr const char* usage_text =
    "usage: quorvane-check [-l] [-m 48|128] [-s line] [-i incr] [-W jumps|all] FILE...\n"
    "  -l        labels mode: no line numbers; @name: defines a label\n"
    "  -m 128    the 128K's BASIC, with PLAY and SPECTRUM (default 48)\n"
    "  -s line   labels mode: the first line number (default 10)\n"
    "  -i incr   labels mode: the step between line numbers (default 2)\n"
    "  -W jumps  warn of jumps to lines the program lacks, which go on at the\n"
    "            next line; -W all (or -Wall) turns on every warning\n"
    "  FILE      a listing; - reads standard input\n";

}  // namespace quorvane::check
