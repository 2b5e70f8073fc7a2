// Taking a tape apart: every block into a file named from its header, and
// the quorvane-tape command line that builds the same tape from them.
#pragma once

#include <string>
#include <vector>

#include "quorvane/quorvane.h"
#include "tapebuilder/options.h"

namespace quorvane::tapebuilder {

struct extraction {
  options rebuild;                 // the parts, their files relative to the directory
  std::vector<std::string> words;  // the command line of rebuild.sh behind the program's name
  bool exact = false;              // those words rebuild the tape byte for byte
};

/// Writes the blocks of the tape file into files in dir (made if need be;
/// one that holds files already only when force is given) and returns the
/// command line that rebuilds it.  Exactness is proved on the words, read
/// as a command line and built; every difference that the rebuild would
/// have is reported on warn.
extraction extract_tape(const std::string& tape_file, const std::string& dir, bool force, const warning_sink& warn);

/// The part, or every part of the options, with its files taken from dir.
part_word in_directory(part_word p, const std::string& dir);
options in_directory(options o, const std::string& dir);

/// The words of the command line that builds the parts into the tape
/// file's name, in the directory of the parts.
std::vector<std::string> rebuild_words(const options& rebuild, const std::string& tape_file);

/// A POSIX shell script that runs quorvane-tape with the words in its own
/// directory, quorvane-tape found as $QUORVANE_TAPE (a relative path taken
/// from where the script was started) or on the PATH.
std::string rebuild_script(const std::vector<std::string>& words, const std::string& tape_file);

}  // namespace quorvane::tapebuilder
