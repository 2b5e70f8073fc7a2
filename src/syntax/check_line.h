// The syntax check of one stored line: where the 48K ROM's line editor
// would refuse it, and why.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "quorvane/check.h"

namespace quorvane::check {

/// A GO TO, GO SUB, RUN, RESTORE, LIST or LLIST to a line given as a
/// plain number.
struct line_jump {
  std::size_t at = 0;         // body offset of the number's first digit
  unsigned char command = 0;  // its token
  int target = 0;
};

/// What a statement does with a variable it names.
enum class variable_role {
  used,        // read in an expression
  let,         // given a value by LET
  input,       // by INPUT
  input_line,  // by INPUT LINE
  read,        // by READ
  for_loop,    // set by FOR
  next,        // read by NEXT
  dim,         // made by DIM
  load_data,   // loaded by LOAD ... DATA
  parameter,   // a DEF FN parameter, given its value by each call
  def_fn,      // a function defined by DEF FN
  fn_call,     // a function called by FN
  saved,       // saved with the program, as the listing's comments show
};

/// A variable named in the line: given a value, or read.  The name is in
/// lower case, as the Spectrum does not tell cases apart; "a$" for a string
/// (simple or array, which cannot both exist), "a(" for a numeric array,
/// "a" or "total" for a number (spaces inside a long name dropped, as the
/// Spectrum reads past them); a function's name for def_fn and fn_call.
struct variable_use {
  std::string name;
  std::size_t at = 0;  // body offset of its first letter
  bool assigned = false;
  variable_role role = variable_role::used;
  std::size_t end = 0;           // body offset behind its last character (the $, not the bracket)
  std::size_t scope = no_scope;  // a DEF FN parameter, and its use in the function's expression:
                                 // the body offset of the function's letter
  std::size_t bounds_end = 0;    // dim: the body offset behind the ")" of its bounds
  static constexpr std::size_t no_scope = static_cast<std::size_t>(-1);
};

/// The bytes [from, to) of the body that an operand takes: from its first
/// byte up to the next character the ROM looks at behind it.
struct operand {
  std::size_t from = 0, to = 0;
};

/// INK, PAPER, FLASH, BRIGHT, INVERSE or OVER, as a statement or a colour
/// item, or BORDER, with its number.
struct colour_use {
  unsigned char command = 0;  // the token
  std::size_t at = 0;         // body offset of the token
  operand value;
};

/// An array made by DIM, loaded by LOAD ... DATA, or an element of one.
struct array_use {
  enum class kind { dim, element, loaded };
  std::string name;  // "a(" or "a$", as a variable_use names it
  std::size_t at = 0;
  kind what = kind::element;
  std::vector<operand> subscripts;  // DIM's sizes; of a string array, those in front of any slice
};

/// A statement: its command's token and where it stands.
struct statement_use {
  unsigned char command = 0;
  std::size_t at = 0;
};

struct verdict {
  bool ok = true;
  std::size_t at = 0;                              // when !ok: body offset where the error cursor stands
  std::string message;                             // when !ok: what was found and what was expected
  message_code code = message_code::syntax_error;  // when !ok: keyword_as_variable with its hint
  std::vector<line_jump> jumps;                    // the constant jumps met before any error
  std::vector<variable_use> variables;             // the variables met before any error
  bool merges = false;                             // a MERGE, which may bring variables
  std::vector<std::size_t> long_bins;              // body offsets of BINs of more than 16 digits
  std::vector<statement_use> statements;           // the statements met before any error
  std::vector<colour_use> colours;                 // the colour numbers met before any error
  std::vector<array_use> arrays;                   // the arrays met before any error
  std::vector<std::size_t> doubled_quotes;         // body offsets of each "" inside a string
};

/// Checks the stored body of one line (ENTER at its end; a body without
/// one is read as if it had it).
verdict check_body(std::span<const unsigned char> body, machine m = machine::zx48);

/// The spelling that keeps a word variable such as PAPER out of the
/// tokeniser: one letter written as an escape ("p\{97}per"); "" when the
/// keyword is no plain word.
std::string variable_spelling(unsigned char code);

/// The offset in the typed form of the line (no hidden number forms, no
/// DEF FN slots) of the body offset at.
std::size_t typed_offset(std::span<const unsigned char> body, std::size_t at);

}  // namespace quorvane::check
