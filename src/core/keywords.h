// The keywords of ZX Spectrum BASIC and their token codes.
#pragma once

namespace quorvane {

// 93 pairs of spellings, main then alternate ("" when there is none),
// followed by a null entry.  Pair k stands for the token code 255 - k:
// the Spectrum numbers its keywords downwards from COPY (255) to the two
// 128K keywords PLAY (164) and SPECTRUM (163).  All spellings are lower case.
extern const char* const tokens[];

inline constexpr int keyword_pairs = 93;
inline constexpr int first_token = 255;  // code of pair 0
inline constexpr int last_token = 163;   // code of pair 92

// Token codes that the translation stages test by value.
inline constexpr unsigned char tok_rem = 0xEA;
inline constexpr unsigned char tok_def_fn = 0xCE;
inline constexpr unsigned char tok_bin = 0xC4;

// The code of pair k.
constexpr int token_code(int pair) { return first_token - pair; }

// The spelling a keyword is listed with, the first of its pair.
inline const char* main_spelling(int code) { return tokens[2 * (first_token - code)]; }

}  // namespace quorvane
