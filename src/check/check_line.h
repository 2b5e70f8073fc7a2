// The syntax check of one stored line: where the 48K ROM's line editor
// would refuse it, and why.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace quorvane::check {

/// The BASIC being checked: the 48K's, or the 128K's, which adds PLAY and
/// SPECTRUM.
enum class machine { zx48, zx128 };

/// A GO TO, GO SUB, RUN, RESTORE, LIST or LLIST to a line given as a
/// plain number.
struct line_jump {
  std::size_t at = 0;      // body offset of the number's first digit
  unsigned char command = 0;  // its token
  int target = 0;
};

struct verdict {
  bool ok = true;
  std::size_t at = 0;      // when !ok: body offset where the error cursor stands
  std::string message;     // when !ok: what was found and what was expected
  std::vector<line_jump> jumps;  // the constant jumps met before any error
};

/// Checks the stored body of one line (ENTER at its end; a body without
/// one is read as if it had it).
verdict check_body(std::span<const unsigned char> body, machine m = machine::zx48);

/// The offset in the typed form of the line (no hidden number forms, no
/// DEF FN slots) of the body offset at.
std::size_t typed_offset(std::span<const unsigned char> body, std::size_t at);

}  // namespace quorvane::check
