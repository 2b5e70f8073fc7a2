// The token codes by name.  The 48K ROM numbers its keywords downwards
// from COPY (0xFF); the commands are the codes from DEF FN (0xCE) up, the
// functions and operators below.
#pragma once

namespace quorvane::tok {

inline constexpr unsigned char spectrum = 0xA3, play = 0xA4;  // 128K only; UDGs T and U on the 48K
inline constexpr unsigned char rnd = 0xA5, inkey = 0xA6, pi = 0xA7, fn = 0xA8, point = 0xA9;
inline constexpr unsigned char screen = 0xAA, attr = 0xAB, at = 0xAC, tab = 0xAD, val_dollar = 0xAE;
inline constexpr unsigned char code = 0xAF, val = 0xB0, len = 0xB1, sin = 0xB2, cos = 0xB3, tan = 0xB4;
inline constexpr unsigned char asn = 0xB5, acs = 0xB6, atn = 0xB7, ln = 0xB8, exp = 0xB9, int_ = 0xBA;
inline constexpr unsigned char sqr = 0xBB, sgn = 0xBC, abs = 0xBD, peek = 0xBE, in = 0xBF, usr = 0xC0;
inline constexpr unsigned char str_dollar = 0xC1, chr_dollar = 0xC2, not_ = 0xC3, bin = 0xC4;
inline constexpr unsigned char or_ = 0xC5, and_ = 0xC6, le = 0xC7, ge = 0xC8, ne = 0xC9;
inline constexpr unsigned char line = 0xCA, then = 0xCB, to = 0xCC, step = 0xCD;
inline constexpr unsigned char def_fn = 0xCE, cat = 0xCF, format = 0xD0, move = 0xD1, erase = 0xD2;
inline constexpr unsigned char open = 0xD3, close = 0xD4, merge = 0xD5, verify = 0xD6, beep = 0xD7;
inline constexpr unsigned char circle = 0xD8, ink = 0xD9, paper = 0xDA, flash = 0xDB, bright = 0xDC;
inline constexpr unsigned char inverse = 0xDD, over = 0xDE, out = 0xDF;
inline constexpr unsigned char lprint = 0xE0, llist = 0xE1, stop = 0xE2, read = 0xE3, data = 0xE4;
inline constexpr unsigned char restore = 0xE5, new_ = 0xE6, border = 0xE7, continue_ = 0xE8, dim = 0xE9;
inline constexpr unsigned char rem = 0xEA, for_ = 0xEB;
inline constexpr unsigned char go_to = 0xEC, go_sub = 0xED, input = 0xEE, load = 0xEF, list = 0xF0;
inline constexpr unsigned char let = 0xF1, pause = 0xF2, next = 0xF3, poke = 0xF4, print = 0xF5;
inline constexpr unsigned char plot = 0xF6, run = 0xF7, save = 0xF8, randomize = 0xF9, if_ = 0xFA;
inline constexpr unsigned char cls = 0xFB, draw = 0xFC, clear = 0xFD, return_ = 0xFE, copy = 0xFF;

// INK, PAPER, FLASH, BRIGHT, INVERSE and OVER, as commands or as items.
constexpr bool is_colour(unsigned char c) { return c >= ink && c <= over; }

}  // namespace quorvane::tok
