// A whole program as a listing in quorvane's input form.
#pragma once

#include <string>

#include "core/limits.h"
#include "unparse/notices.h"
#include "unparse/programs_on_tape.h"

namespace quorvane::list {

struct listing {
  std::string text;
  bool exact = true;  // the listing and its options line rebuild the program byte for byte
};

/// Lists the program.  The first line is a comment with the quorvane options
/// that rebuild the same tape.  What the listing loses is warned about on
/// notes and makes it inexact; what it keeps through escapes is only
/// noted.  A notice about a line names it first: "line 10: ...".
/// readable lists numbers that the ROM rounded in its own way as their
/// digits alone, which quorvane then stores with its exact rounding.
listing list_program(const program& prog, tape_form form, const notice_sink& notes, bool readable = false);

}  // namespace quorvane::list
