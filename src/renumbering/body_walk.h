// A stored line body read as the ROM reads it: statement by statement,
// strings and the hidden forms of numbers passed over, and nothing after a
// REM, whose text is a comment.  Every scanner of a body stands on this
// one walk, so that they agree on what is program text.
#pragma once

#include <cstddef>
#include <span>

#include "core/codes.h"
#include "core/tokens.h"

namespace quorvane::renumber {

/// A byte of program text, with the statement it belongs to.
struct body_byte {
  std::size_t at = 0;         // its offset in the body
  unsigned char c = 0;        // the byte
  std::size_t statement = 0;  // where its statement begins
  bool starts_statement = false;
};

/// The ROM ends a statement at ':' or ENTER; THEN begins a new one too.
inline bool ends_statement(unsigned char c) { return c == ':' || c == enter; }

/// Calls visit(body_byte) for each byte of program text from `from` on, in
/// order: the opening quote of a string and the number marker of a hidden
/// form are visited, the string's text and its closing quote and the form's
/// five bytes are not.  visit returns the offset of the last byte it took
/// (the byte's own, or further on to pass over a name), or body.size() to
/// stop.  The walk ends at the end of the body or at a REM, and returns
/// where it ended: the REM's offset, or body.size().  With `to`, the walk
/// ends there too (and returns body.size()).
template <typename Visit>
std::size_t walk_body(std::span<const unsigned char> body, Visit&& visit, std::size_t from = 0,
                      std::size_t to = ~std::size_t(0)) {
  bool starts = true, in_string = false;
  std::size_t statement = from;
  for (std::size_t i = from; i < body.size() && i < to; ++i) {
    unsigned char c = body[i];
    if (in_string) {
      in_string = c != '"';
      continue;
    }
    if (c == tok::rem) return i;  // the rest is a comment
    if (starts) statement = i;
    body_byte b{i, c, statement, starts};
    starts = c == ':' || c == tok::then;
    if (c == '"') in_string = true;
    std::size_t last = visit(b);
    if (last >= body.size()) return body.size();
    // The form may hold any byte: the walk goes on behind it.
    i = c == number_marker && last == i ? i + number_form_size : last;
  }
  return body.size();
}

/// The ':' or ENTER that ends the statement going on at `at`, or a REM that
/// ends the line; the last byte of a body that ends without one.
inline std::size_t statement_end(std::span<const unsigned char> body, std::size_t at) {
  std::size_t end = body.size();
  std::size_t stop = walk_body(
      body,
      [&](const body_byte& b) {
        if (!ends_statement(b.c)) return b.at;
        end = b.at;
        return body.size();
      },
      at);
  if (end == body.size()) end = stop;
  return end < body.size() ? end : body.size() - 1;
}

}  // namespace quorvane::renumber
