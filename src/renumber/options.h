// quorvane-renumber's command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "io/options.h"
#include "io/program_io.h"
#include "quorvane/renumber.h"

namespace quorvane::renumber {

extern const char usage[];

/// Every option, its letter and its long name.
extern const io::option option_table[11];

struct options {
  std::string input;
  std::optional<std::string> output;  // else standard output, or the input with --in-place
  bool in_place = false;
  mode how = mode::renumber;
  std::optional<int> start, step, first, last;
  std::optional<int> move_first, move_last, move_to;  // --move FROM-TO --to LINE
  std::optional<std::string> prefix;
};

/// Reads the command line; a mistake in it is a cannot_try.
options parse_options(io::program_args args);

/// The request for the listing's text, the options put on what it says of itself.
request request_for(const options& o, std::string_view listing);

}  // namespace quorvane::renumber
