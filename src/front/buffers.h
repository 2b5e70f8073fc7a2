// The fixed buffers that a run works in.  Nothing is allocated per line:
// a line is read into buf, tokenised and relabelled in place, encoded into
// outbuf and appended to the program image in filebuf.
#pragma once

#include <array>
#include <cstddef>

namespace quorvane {

inline constexpr std::size_t line_size = 2048;   // buf and lcasebuf
inline constexpr std::size_t body_size = 4096;   // outbuf
inline constexpr std::size_t image_size = 49152; // filebuf; at most 49151 used

// The current logical line.  Byte 0 is always a space and the line starts at
// byte 1, so that every character of the line has a byte in front of it.
extern std::array<unsigned char, line_size> buf;
// Lowercase copy of the line text with the contents of strings blanked.
extern std::array<unsigned char, line_size> lcasebuf;
// The encoded body of the current line, ending with ENTER (0x0D).
extern std::array<unsigned char, body_size> outbuf;
// The program image: line records exactly as the Spectrum holds a BASIC
// program in memory.
extern std::array<unsigned char, image_size> filebuf;

// Fill byte: stands where a keyword's other letters, a REM or a space
// consumed behind a keyword were, so tokenising never moves a character.
inline constexpr unsigned char fill = 0x01;

}  // namespace quorvane
