// quorvane-run's command line.
#pragma once

#include <optional>
#include <string>

#include "io/program_io.h"
#include "listing/options_line.h"
#include "quorvane/quorvane.h"
#include "run/recordings.h"
#include "spectrum/session.h"

namespace quorvane::run {

struct options {
  std::string program;               // the file to run, "-" for standard input
  listing::listing_options convert;  // -l, -s, -i, -a for a listing, over its options line
  std::optional<std::string> rom;    // --rom
  spectrum::run_settings run;
  bool text = false;               // --text
  std::string png, scr, snapshot;  // --png, --scr, --snapshot
  bool vars = false;               // --vars
  bool trace = false;              // --trace
  std::string coverage, profile;   // --coverage, --profile
  std::string save_to;             // --save-to: the folder of saved.tap
  recording_options record;        // --png-at, --gif, --gif-every, --wav, --wav-tape
  bool quiet = false;              // -q
  bool verbose = false;            // -v
};

/// The usage text of -h.
extern const char* const usage;

/// Reads the command line; a fatal_error says what is wrong with it.
/// The options that take the next word as their argument.
extern const std::span<const std::string_view> options_with_argument;

options parse_options(io::program_args args);

}  // namespace quorvane::run
