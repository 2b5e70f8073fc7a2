// Checking: the lines of a listing as the 48K (or 128K) ROM's line editor
// would take them, typed one by one, and what the whole program says about
// its jumps and variables.  quorvane-check and the language server both
// call diagnose_listing().
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/message.h"

namespace quorvane::check {

/// The BASIC being checked: the 48K's, or the 128K's, which adds PLAY and
/// SPECTRUM.
enum class machine { zx48, zx128 };

struct check_settings {
  machine basic = machine::zx48;
  bool labels = false;      // -l: no line numbers, labels
  int label_start = 10;     // -s
  int label_step = 2;       // -i
  // The warnings beyond the syntax, each a -W name of quorvane-check.  On
  // by default where the Spectrum stops with a report for certain when
  // the statement runs; off where the listing may well mean it.
  bool warn_jumps = false;        // -W jumps: jumps to lines the program lacks
  bool warn_typed = false;        // -W typed: lines that run as stored but that the editor refuses typed
  bool warn_colours = true;       // -W colour: a constant colour out of range (K Invalid colour)
  bool warn_subscripts = true;    // -W subscripts: a constant subscript outside a constant DIM (3 Subscript wrong)
  bool warn_next = true;          // -W next: NEXT of a variable that no FOR sets
  bool warn_for = false;          // -W for: a FOR whose variable no NEXT names
  bool warn_return = false;       // -W return: RETURN in a program without GO SUB
  bool warn_unassigned = true;    // -W unassigned: a variable read that nothing gives a value (2 Variable not found)
  bool warn_memory = true;        // -W memory: a program too big for the memory below RAMTOP (4 Out of memory)
  bool warn_joined = true;        // -W joined: two strings side by side, stored as one
};

using quorvane::severity;

/// One finding: where, in the physical lines of the text, and what.
struct diagnostic {
  int line = 0;            // physical line, from 1; 0 for the file as a whole
  std::size_t column = 1;  // from 1, in characters
  severity kind = severity::error;
  std::string text;       // the message alone, without place or kind
  bool quorvane = false;  // quorvane's own message; at column 1 it is about its line as a whole
  message_code code = message_code::syntax_error;
};

/// The diagnostics of a listing held in memory, in the order of the text:
/// the checker's on each line, quorvane's own, and those about the whole
/// program (jumps to missing lines, variables never given a value).
std::vector<diagnostic> diagnose_listing(std::string_view text, const check_settings& how);

}  // namespace quorvane::check
