// What PROGRAM is, and the tape that the Spectrum loads for it: a tape as
// it is, a program image or a listing put on a TAP of their own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "listing/options_line.h"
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
/// converted with the options of its options line and `given` over them,
/// goes on a TAP under the file's name.  Without an auto-start line the
/// program starts at its first line, as RUN starts it.  A listing that does
/// not convert, or whose options line cannot be honoured, is a fatal_error
/// with the message; warnings go to warn, and each line of a listing as it
/// is translated to on_line (a debugger maps its statements so).
tape_to_load tape_of(std::vector<unsigned char> file, const std::string& name, const listing::listing_options& given,
                     const warning_sink& warn, const std::function<void(const line_report&)>& on_line = {});

}  // namespace quorvane::spectrum
