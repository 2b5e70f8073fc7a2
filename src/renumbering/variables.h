// Line numbers held in variables: LET mr=2020 ... GO TO mr.  The simple
// numeric variables of a body, found as the ROM reads them, each with what
// the statement does with it: gives it a constant, gives it some other
// value, jumps to it, or reads it otherwise.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "renumbering/operands.h"

namespace quorvane::renumber {

enum class use_kind {
  constant,  // LET v=digits, the number alone up to the end of the statement
  assigned,  // any other LET, FOR, READ or INPUT into it
  jump,      // the whole operand of a GO TO, GO SUB, RUN, RESTORE, LIST or LLIST
  read,      // anything else: its value used
};

/// One use of a variable, in body offsets.
struct variable_use {
  std::string name;  // in lower case, spaces dropped, as the ROM compares names
  use_kind kind = use_kind::read;
  unsigned char keyword = 0;               // the statement's command (LET, FOR, READ, INPUT) or the jump's keyword
  std::size_t at = 0;                      // the name's first byte
  std::size_t digits = 0, digits_end = 0;  // constant: the digits of its value
  int value = 0;                           // constant: the value
};

/// The uses of the simple numeric variables of a body (not a$, a(), FN a),
/// in order; `jumps` are the body's operands.
std::vector<variable_use> find_variable_uses(std::span<const unsigned char> body, std::span<const operand> jumps);

}  // namespace quorvane::renumber
