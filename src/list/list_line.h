// Listing one line: the body of a stored BASIC line becomes text that
// quorvane turns back into exactly the same bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace quorvane::list {

// How much of a line is written as escapes.  The lister tries the plainest
// form first and falls back to a more escaped one when a form does not
// convert back to the same body.
enum class escape_level {
  plain,    // keywords, names, numbers and strings as typed
  letters,  // in addition every letter of the code part as \{n}
  all,      // every byte as \{n}: always converts back, but unreadable
};

struct listed_line {
  std::string text;                   // the line's text, behind "NUMBER "
  bool hidden_number_differs = false; // a 5-byte form that its digits do not give
  std::string differing_number;       // the digits of the first such number
};

/// Lists one line body, its final ENTER (0x0D) left off.
listed_line list_body(std::span<const unsigned char> body, escape_level level);

}  // namespace quorvane::list
