// Bytes of the Spectrum's character set and of its stored BASIC lines that
// the stages of the translation write or test by value.
#pragma once

#include <cstddef>
#include <span>

namespace quorvane {

// Control codes, each followed by its value byte in a string or comment.
inline constexpr unsigned char ctl_ink = 0x10, ctl_paper = 0x11, ctl_inverse = 0x14;
inline constexpr unsigned char enter = 0x0D;           // ends every line body
inline constexpr unsigned char copyright = 0x7F;       // the © character
inline constexpr unsigned char block_graphics = 0x80;  // the first of the 16 block graphics
inline constexpr unsigned char udg_a = 0x90;           // user-defined graphic A
inline constexpr unsigned char udg_u = 0xA4;           // the last, U

// The marker in front of the 5-byte form of a number: the digits are for
// LIST, the form behind them is what RUN computes with.
inline constexpr unsigned char number_marker = 0x0E;
inline constexpr int number_form_size = 5;
inline constexpr int hidden_size = 1 + number_form_size;  // the marker and the form

// The ROM's character fetch, as its editor, its syntax pass and its number
// reader use it: the bytes it steps over (spaces, control codes with the
// value bytes of the colour controls and the two of AT and TAB, and a
// hidden number form whole) and how far each step goes.
constexpr bool fetch_looks_at(unsigned char c) { return c > ' ' || c == enter; }
constexpr std::size_t fetch_step(unsigned char c) {
  if (c == number_marker) return hidden_size;
  if (c >= ctl_ink && c <= 0x15) return 2;
  if (c == 0x16 || c == 0x17) return 3;
  return 1;
}

// Where the ROM puts the hidden form of a number whose text ends at p: where
// its fetch stops behind the text, past spaces and control codes with their
// parameters, in front of the next character it looks at (or a form).
inline std::size_t form_place(std::span<const unsigned char> body, std::size_t p) {
  while (p < body.size() && body[p] != number_marker && !fetch_looks_at(body[p])) p += fetch_step(body[p]);
  return p;
}

// Fill byte of the translation, never stored: it stands where a keyword's
// other letters, a REM or a space consumed behind a keyword were, so that
// tokenising moves no character.
inline constexpr unsigned char fill = 0x01;

// Where a program's variables follow its lines: every variable's first
// byte is at least 0x40, and a line number's high byte is always below it.
inline constexpr unsigned char first_variable_byte = 0x40;

}  // namespace quorvane
