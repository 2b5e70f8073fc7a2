// What PROGRAM is, and the tape that the Spectrum loads for it: a tape as
// it is, a program image or a listing put on a TAP of their own.
#pragma once

#include <string>
#include <vector>

#include "quorvane/quorvane.h"

namespace quorvane::spectrum {

/// A program line of a listing and the text line (from 1) where it starts.
struct source_line {
  int number = 0;
  int text_line = 0;
};

struct tape_to_load {
  std::vector<unsigned char> bytes;
  bool made = false;                // built here from a listing or a program image
  std::vector<source_line> source;  // a listing's lines, in their order
};

/// The tape of the file: a TAP or TZX file or any tape libspectrum reads is
/// itself; a program image chain of line records, or else a listing
/// converted with `how`, goes on a TAP under the file's name.  Without an
/// auto-start line (`autostart_given` false) the program starts at its first
/// line, as RUN starts it.  A listing that does not convert is a fatal_error
/// with quorvane's message; warnings go to warn.
tape_to_load tape_of(std::vector<unsigned char> file, const std::string& name, settings how, bool autostart_given,
                     const warning_sink& warn);

}  // namespace quorvane::spectrum
