// Reading tape files: the BASIC programs held in a TAP or TZX image, or a raw
// program image taken as it is.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "quorvane/quorvane.h"

namespace quorvane::list {

enum class tape_form { raw, tap, tzx };

inline constexpr unsigned no_autostart = quorvane::no_autostart;

// One BASIC program: a Program header and the data block behind it.
struct program {
  int number = 1;                    // its place among the programs, from 1
  std::string name;                  // the header's 10-byte name field; empty for raw
  std::string described_name;        // TZX: the unpadded name from quorvane's text block
  bool has_described_name = false;
  unsigned autostart = no_autostart; // parameter 1 of the header
  std::size_t program_length = 0;    // parameter 2: where the variables start
  std::vector<unsigned char> image;  // the whole data block: program and variables
  std::string fault;                 // why it cannot be read, when it cannot
};

struct tape {
  tape_form form = tape_form::raw;
  std::vector<program> programs;
};

/// Reads the file's bytes.  TZX is known by its signature, TAP by its chain
/// of blocks, anything else (or every file with force_raw) is a raw program
/// image.  Skipped TZX blocks are noted on notes.  A truncated tape and a
/// tape without any BASIC program are fatal errors; a damaged program has
/// its fault noted, which is fatal only when that program is chosen.
tape read_tape(const std::vector<unsigned char>& bytes, bool force_raw, std::ostream& notes);

}  // namespace quorvane::list
