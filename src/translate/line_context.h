// The working state of translating one line at a time.  Every stage works
// in place on the buffers of a line_context; a conversion owns one, so two
// conversions never share a byte.  Nothing in it is allocated per line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/keywords.h"
#include "core/limits.h"
#include "quorvane/quorvane.h"

namespace quorvane {

// Spellings that can occur at one and the same position are prefixes of
// one another; the longest such chain in the keyword table is IN, INK,
// INKEY$.
inline constexpr std::size_t max_chain = 3;
inline constexpr int max_spellings = 2 * keyword_pairs;

// The tokeniser's lists of where each spelling occurs in the statement part
// of the lowercase copy as it was built, one list per spelling in the order
// of position, leaving out those inside words.  No replacement makes a
// spelling occur where it did not occur before (a replacement writes only
// token codes and fill bytes, which no spelling contains), so these lists
// hold every occurrence that a search could accept.
struct occurrence_lists {
  std::array<std::uint64_t, (max_spellings + 63) / 64> found;  // spellings with a list
  std::array<std::uint16_t, max_spellings> head, tail;         // valid where found
  std::array<std::uint16_t, max_chain * line_size> at, next;
  std::size_t count;
};

// A label reference replaced by its line number: where the digits now stand
// in buf, how many there are and how long the reference was.
struct label_edit {
  std::uint16_t at, digits, replaced;
  std::uint16_t line;  // the number the digits say
};

struct line_context {
  // The current logical line.  Byte 0 is always a space and the line starts
  // at byte 1, so that every character of the line has a byte in front of it.
  std::array<unsigned char, line_size> buf;
  // Lowercase copy of the line text with the contents of strings blanked.
  std::array<unsigned char, line_size> lowered;
  // The encoded body of the current line, ending with ENTER (0x0D).
  std::array<unsigned char, body_size> body;

  // With track_origin, origin[i] is the position in buf of the character
  // that body byte i came from, and edits lists the label references
  // replaced, so that a position can be taken back to the text as typed.
  bool track_origin = false;
  std::array<std::uint16_t, body_size> origin;
  std::array<label_edit, line_size> edits;
  std::size_t edit_count = 0;

  occurrence_lists occ;             // the tokeniser's scratch
  std::array<char, 4> value_digits;  // the characters between the braces of \{...}

  int line_counter = 0;                // the input line that messages name
  const warning_sink* warn = nullptr;  // where warnings go; none when null
};

}  // namespace quorvane
