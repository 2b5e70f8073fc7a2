// A whole program as a listing in quorvane's input form.
#pragma once

#include <ostream>
#include <string>

#include "core/limits.h"
#include "list/tape_read.h"

namespace quorvane::list {


struct listing {
  std::string text;
  int warnings = 0;  // what the listing could not express, each reported on err
};

/// Lists the program.  The first line is a comment with the quorvane options
/// that rebuild the same tape; every warning goes to err and is counted.
listing list_program(const program& prog, tape_form form, std::ostream& err);

/// The word as a POSIX shell reads it back: bare, in '...' or in $'...'.
std::string shell_word(const std::string& s);

}  // namespace quorvane::list
