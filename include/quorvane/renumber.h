// Renumbering: a listing renumbered, its constant jumps rewritten to the
// new numbers, everything else of the text kept byte for byte; a listing
// into labels mode and back.  quorvane-renumber and the language server
// both call renumber().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quorvane/convert.h"

namespace quorvane::renumber {

/// What the text becomes: renumbered, a labels-mode listing, a labels-mode
/// listing turned back into numbered lines, or some lines moved elsewhere.
enum class mode { renumber, to_labels, to_numbers, move };

/// What is asked for.  to_numbers numbers the lines as quorvane -l does,
/// from listing.label_start in steps of listing.label_step, or with
/// new_numbers from start in steps of step, every jump following its line;
/// to_labels and to_numbers take every line.
struct request {
  int start = 10, step = 10;   // renumber: the new numbers
  int first = 0, last = 9999;  // renumber: the old lines renumbered; move: the lines moved
  mode how = mode::renumber;
  bool new_numbers = false;        // to_numbers: start and step, not the listing's own numbering; move: the block's
  int to = 0;                      // move: the lines go before the first line from this number on
  settings listing;                // how the listing reads: labels mode, its start and step
  std::string label_prefix = "l";  // to_labels: a line's name is this and its old number
};

/// Something said about a place in the input text.
struct note {
  int line = 0, column = 0;  // where, in the input text, from 1 (column in characters); 0 for the whole listing
  bool warning = false;      // a target left as it is (computed), else a note (a missing target moved)
  std::string text;          // what is said, without "FILE:LINE:COL: warning: "
};

/// The result of a renumbering.
struct outcome {
  bool ok = false;
  std::string error;  // when !ok: the one message, as printed, ending in "\n"
  message problem;    // when !ok: the same with its place, where it has one
  std::string text;   // the new listing
  std::vector<note> notes;
};

/// Renumbers a listing held in memory.
outcome renumber(std::string_view listing, const request& how);

/// How a listing reads, as far as its text tells: labels mode, with the -s
/// and -i of its options line ("# quorvane -l -s 100 -i 5"), or else when
/// its first line of program text begins with no digit.
settings listing_settings(std::string_view listing);

}  // namespace quorvane::renumber
