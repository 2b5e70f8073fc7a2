// What PROGRAM is, known by its content, and what the Spectrum starts
// from for it: a tape as it is, a program image or a listing put on a TAP
// of their own, or a snapshot to go on from.
#pragma once

#include <cstddef>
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
  std::vector<unsigned char> bytes;  // the tape; for a snapshot, the snapshot file
  bool made = false;                 // built here from a listing or a program image
  std::vector<source_line> source;   // a listing's lines, in their order
  bool snapshot = false;             // the file is a snapshot (.z80, .sna, .szx)
};

/// The most a program file may hold (a WAV recording of a long tape), and
/// the most a listing may.
inline constexpr std::size_t program_file_limit = 64u << 20;
inline constexpr std::size_t listing_limit = 4u << 20;

/// The tape of the file, by its content: a TAP or TZX file or any tape
/// libspectrum reads is itself; a snapshot stays as it is (`snapshot`
/// set); a program image chain of line records, or else a listing (text,
/// at most listing_limit bytes) converted with the options of its options
/// line and `given` over them, goes on a TAP under the file's name.
/// Without an auto-start line the program starts at its first line, as
/// RUN starts it.  An empty file, a tape without blocks and anything else
/// are fatal_errors that say what the file is not; a listing that does not
/// convert, or whose options line cannot be honoured, is one with the
/// message; warnings go to warn, and each line of a listing as it is
/// translated to on_line (a debugger maps its statements so).
tape_to_load tape_of(std::vector<unsigned char> file, const std::string& name, const listing::listing_options& given,
                     const warning_sink& warn, const std::function<void(const line_report&)>& on_line = {});

}  // namespace quorvane::spectrum
