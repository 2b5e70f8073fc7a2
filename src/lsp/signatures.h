// The parameters of the keywords that take them, for signature help.
#pragma once

#include <string_view>
#include <vector>

namespace quorvane::lsp {

/// How a keyword's parameters stand: behind it up to the end of the
/// statement (PLOT x,y), inside the brackets behind it (ATTR (y,x)), or as
/// one operand of an expression (PEEK a).
enum class parameter_form { statement, brackets, operand };

struct signature {
  unsigned char code;  // the keyword's token
  parameter_form form;
  std::string_view label;                    // as it is shown, keyword first
  std::vector<std::string_view> parameters;  // each a piece of the label, in order
  bool colours_first = false;                // PLOT, DRAW, CIRCLE: colour items and ';' may come first
  std::string_view meaning = {};             // when the keyword's own help does not say it
};

/// The signature of a keyword, or nullptr when it takes no parameters.
/// after_tape_command: the keyword follows SAVE, LOAD or VERIFY in its
/// statement (CODE start,length rather than CODE a$).
const signature* signature_of(unsigned char code, bool after_tape_command);

}  // namespace quorvane::lsp
