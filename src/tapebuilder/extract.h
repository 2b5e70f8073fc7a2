// Taking a tape apart: every block into a file named from its header, and
// the quorvane-tape command line that builds the same tape from them.
#pragma once

#include <string>
#include <vector>

#include "quorvane/quorvane.h"
#include "tapebuilder/options.h"

namespace quorvane::tapebuilder {

struct extraction {
  options rebuild;     // the command line that rebuilds the tape; part files relative to the directory
  bool exact = false;  // the rebuild gives the tape byte for byte
};

/// Writes the blocks of the tape file into files in dir (made if need be)
/// and returns the command line that rebuilds it; every difference that
/// the rebuild would have is reported on warn.
extraction extract_tape(const std::string& tape_file, const std::string& dir, const warning_sink& warn);

/// The options with every part's file taken from dir.
options in_directory(options o, const std::string& dir);

/// A POSIX shell script that changes to its own directory and runs the
/// rebuild there, quorvane-tape found as $QUORVANE_TAPE or on the PATH.
std::string rebuild_script(const options& rebuild, const std::string& tape_file);

}  // namespace quorvane::tapebuilder
