// Finding the BASIC programs of a TAP or TZX image, or taking a raw program
// image as it is.
#pragma once

#include <string>
#include <vector>

#include "quorvane/quorvane.h"
#include "unparse/notices.h"

namespace quorvane::list {

enum class tape_form { raw, tap, tzx };

inline constexpr unsigned no_autostart = quorvane::no_autostart;

// One BASIC program: a Program header and the data block behind it.
struct program {
  int number = 1;         // its place among the programs, from 1
  int header_block = -1;  // the block numbers of its header and data, from 0; -1 for raw
  int data_block = -1;
  std::string name;            // the header's 10-byte name field; empty for raw
  std::string described_name;  // TZX: the unpadded name from quorvane's text block
  bool has_described_name = false;
  unsigned autostart = no_autostart;  // parameter 1 of the header
  std::size_t program_length = 0;     // parameter 2: where the variables start
  std::vector<unsigned char> image;   // what the Spectrum loads of the data block: program and variables
  std::string fault;                  // why it cannot be read, when it cannot: the words alone
  int fault_block = -1;               // the block the fault is in
  std::string note;                   // what a listing of it should note first, in words: bytes the Spectrum ignores
};

struct tape {
  tape_form form = tape_form::raw;
  std::vector<program> programs;
};

/// Reads the file's bytes.  TZX is known by its signature, TAP by its
/// chain of blocks, a raw program image by a first line record that is
/// whole; with force_raw every file is a raw image.  Skipped TZX blocks are
/// noted on notes.  A file that is none of these, a truncated tape and a
/// tape without any BASIC program are unlistable; a damaged program has its
/// fault kept with it, which is fatal only when that program is chosen.
tape read_tape(const std::vector<unsigned char>& bytes, bool force_raw, const notice_sink& notes);

/// A tape name as messages and the catalogue show it: the padding left
/// off, bytes outside printable ASCII as \{n}, so that a message stays
/// one line whatever the name holds.
std::string shown_name(const std::string& name);

}  // namespace quorvane::list
