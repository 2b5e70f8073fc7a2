// The line encoder: the text of one line, tokenised, becomes its line body
// as the Spectrum stores it.
#pragma once

#include <array>
#include <cstddef>

namespace quorvane {

/// The block-graphics patterns; pattern i is the character 128 + i.  The
/// first character is the left half of the cell, the second the right: a
/// space is empty, ' the upper quarter, . the lower quarter, : both.
extern const char* const lookup[16];

/// The characters between the braces of a character-value escape.
extern std::array<char, 4> asciinumbuf;

/// Encodes the text at buf[text] into outbuf; returns the body's length,
/// its final ENTER (0x0D) included.
std::size_t encode_line(std::size_t text, int line_counter);

/// The block graphic named by the two characters behind the backslash at
/// buf[p]; an invalid pair is a fatal error.
unsigned char grok_block(std::size_t p, int line_counter);

}  // namespace quorvane
