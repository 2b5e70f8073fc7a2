// Operands written as a number alone: what the warnings can judge before
// the program runs.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "syntax/check_line.h"

namespace quorvane::check {

/// A number written alone in an operand: its digits as the listing shows
/// them and the value of its hidden form, which is what the Spectrum
/// computes with.
struct constant {
  std::string digits;
  double value = 0;
  std::size_t at = 0;  // body offset of its first digit
};

/// The number that the operand o of body is, when it is one written alone
/// (digits, or BIN and digits, and the hidden form).
std::optional<constant> constant_of(std::span<const unsigned char> body, operand o);

/// The whole number the ROM makes of a value where it wants one (FIND-INT1
/// and FIND-INT2): rounded to the nearest, a half upwards.
long whole_number(double value);

/// A finding of a rule about one line: where in the body, and what.
struct line_finding {
  std::size_t at = 0;
  std::string text;
  message_code code = message_code::syntax_error;
};

}  // namespace quorvane::check
