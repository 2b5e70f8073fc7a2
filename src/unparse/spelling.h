// How the lister spells what it writes: the value escape \{n}, and which
// runs of letters and which neighbours the tokeniser would take for a
// keyword.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::list {

inline constexpr unsigned char quote = 0x22;
inline constexpr unsigned char backslash = 0x5C;

// The escape \{c}, written into e; returns its length.  255 read through
// "%d" draws the value-too-big warning; -1 gives the same byte without it.
std::size_t value_escape(unsigned char c, char (&e)[8]);

void append_value(std::string& s, unsigned char c);

// Would the tokeniser take this run of letters, with the bytes behind it,
// for a keyword?  The run stands apart from other letters on its left.
bool run_is_keyword(std::string_view run, int next, int next2);

// Punctuation that may follow a keyword directly: no space is written
// between them for reading.
bool takes_no_space(char c);

// Characters that a keyword may follow without a space for reading.
bool keyword_may_touch(char c);

}  // namespace quorvane::list
