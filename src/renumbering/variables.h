// Line numbers held in variables: LET mr=2020 ... GO TO mr.  The simple
// numeric variables of a body, found as the ROM reads them, each with what
// the statement does with it: gives it a constant, reads it from DATA,
// counts it through a FOR loop, gives it some other value, jumps to it, or
// reads it otherwise; and the body's READ and DATA statements, which tell
// what READ takes from where.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "renumbering/operands.h"

namespace quorvane::renumber {

enum class use_kind {
  constant,   // LET v=digits, the number alone up to the end of the statement
  read_item,  // READ v: the value is the DATA item that READ comes to
  loop,       // FOR v=digits TO digits [STEP [-]digits]
  next,       // NEXT v: the step of its FOR added
  assigned,   // any other LET, FOR or INPUT into it
  jump,       // the whole operand of a GO TO, GO SUB, RUN, RESTORE, LIST or LLIST
  read,       // anything else: its value used
};

/// A whole number in digits with its small-integer form, in body offsets.
struct body_constant {
  std::size_t digits = 0, digits_end = 0;
  int value = 0;
};

/// The constants of FOR v=start TO limit STEP step.
struct loop_bounds {
  body_constant start, limit, step;
  bool has_step = false;       // without one the step is 1
  bool step_negative = false;  // STEP -digits
};

/// One use of a variable, in body offsets.
struct variable_use {
  std::string name;  // in lower case, spaces dropped, as the ROM compares names
  use_kind kind = use_kind::read;
  unsigned char keyword = 0;  // the statement's command (LET, FOR, READ, INPUT) or the jump's keyword
  std::size_t at = 0;         // the name's first byte
  body_constant value;        // constant: its value
  loop_bounds loop;           // loop: the FOR's constants
};

/// An item of a DATA statement: a constant (a line number as it is typed)
/// or any other expression.
struct data_item {
  bool constant = false;
  body_constant value;
};

/// What a body holds for line numbers kept in variables.
struct body_variables {
  std::vector<variable_use> uses;  // of the simple numeric variables (not a$, a(), FN a), in order
  /// Each READ statement's items: the name of a simple numeric variable
  /// alone, or "" for anything else.
  std::vector<std::vector<std::string>> reads;
  std::vector<data_item> data;  // the items of the DATA statements, in order
  /// The comment holds the DATA token, which READ, looking for DATA
  /// statements over comments too, may take for one.
  bool data_in_comment = false;
};

/// What the body holds; `jumps` are its operands.
body_variables find_variables(std::span<const unsigned char> body, std::span<const operand> jumps);

}  // namespace quorvane::renumber
