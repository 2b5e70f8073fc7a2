// The line numbers that a stored line body jumps to, found as the ROM
// reads them: GO TO, GO SUB, RESTORE, RUN, LIST, LLIST and SAVE's LINE
// followed by an operand, outside strings and before any REM.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/tokens.h"

namespace quorvane::renumber {

/// How an operand reads.
enum class operand_kind {
  number,      // digits and their hidden form, alone up to the end of the statement
  val_string,  // VAL "digits", alone up to the end of the statement
  computed,    // anything else: an expression whose value only running it tells
};

/// One operand, in body offsets.
struct operand {
  unsigned char keyword = 0;  // the token in front of it
  operand_kind kind = operand_kind::computed;
  std::size_t start = 0, end = 0;          // its first byte, and the ':' or ENTER behind it
  std::size_t digits = 0, digits_end = 0;  // number and val_string: the digits that say the line
  int value = 0;                           // number and val_string: the line
};

/// Every operand of a body (ENTER included), in order.  A keyword with no
/// operand (RUN alone) has none.
std::vector<operand> find_operands(std::span<const unsigned char> body);

/// Whether the Spectrum may go on into the next line once it has run the
/// line: unless its last statement is GO TO, RUN, RETURN, STOP or NEW, and
/// no IF makes it depend on a condition.
bool runs_on(std::span<const unsigned char> body);

/// The statements of a body that begin with GO and TO or SUB apart ("GO  TO"
/// with two spaces), which the tokeniser does not take for GO TO or GO
/// SUB and the Spectrum refuses: the offsets of their G.
std::vector<std::size_t> find_split_jumps(std::span<const unsigned char> body);

}  // namespace quorvane::renumber
