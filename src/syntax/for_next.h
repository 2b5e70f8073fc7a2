// The statements that pair up across the program.  NEXT of a variable that
// no FOR sets stops for certain (1 NEXT without FOR, or 2 Variable not
// found).  A FOR whose variable no NEXT names, and RETURN with no GO SUB
// anywhere (7 RETURN without GO SUB, unless a GO SUB typed as a command
// calls the program) are guesses, so only asked for.
#pragma once

#include <string>
#include <vector>

#include "quorvane/check.h"
#include "syntax/check_line.h"
#include "syntax/program_variables.h"
#include "syntax/place.h"

namespace quorvane::check {

/// A finding about a variable's place in the text: its line, and the byte
/// offset in that line.
struct variable_finding {
  text_place place;
  std::string text;
  message_code code = message_code::syntax_error;
};

/// NEXT without any FOR of its variable (when next), FOR without any NEXT
/// (when for_), from the program's variables.
std::vector<variable_finding> loop_warnings(const std::vector<program_variable>& variables, bool next, bool for_);

class statement_pairs {
 public:
  void on_line(const verdict& v, const placer& place);
  std::vector<diagnostic> warnings() const;

 private:
  bool go_sub_ = false;
  std::vector<place_in_text> returns_;
};

}  // namespace quorvane::check
