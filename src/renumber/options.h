// quorvane-renumber's command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "io/program_io.h"
#include "renumbering/renumber.h"

namespace quorvane::renumber {

extern const char usage[];

/// The options that take the next word as their argument.
extern const std::span<const std::string_view> options_with_argument;

struct options {
  std::string input;
  std::optional<std::string> output;  // else standard output, or the input with --in-place
  bool in_place = false;
  mode how = mode::renumber;
  std::optional<int> start, step, first, last;
  std::optional<std::string> prefix;
};

/// Reads the command line; a mistake in it is a fatal_error.
options parse_options(io::program_args args);

/// The request for the listing's text, the options put on what it says of itself.
request request_for(const options& o, std::string_view listing);

}  // namespace quorvane::renumber
