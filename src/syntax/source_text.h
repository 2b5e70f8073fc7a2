// How a diagnostic shows the source line: columns in characters, a UTF-8
// sequence as one, as compilers count them; and what a terminal cannot show
// (control codes, bytes of no UTF-8 character, from a binary file given by
// mistake) as its escape \{n}, never raw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::check {

/// The column, from 1, of the byte at offset in line: the characters in
/// front of it, plus one.
std::size_t character_column(std::string_view line, std::size_t offset);

/// The byte offset in line of the character at column (from 1): the
/// inverse of character_column; the line's end for a column past it.
std::size_t column_offset(std::string_view line, std::size_t column);

/// The text as it can be shown: every byte that is no tab, no printable
/// ASCII and no part of a UTF-8 character written as \{n}.
std::string shown(std::string_view text);

/// The line under the shown source line that puts a caret under the
/// character at column: tabs where the source has them, and as many spaces
/// as each other character takes when shown.
std::string caret_line(std::string_view source, std::size_t column);

}  // namespace quorvane::check
