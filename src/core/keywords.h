// The keywords of ZX Spectrum BASIC and their token codes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

// 93 pairs of spellings, main then alternate ("" when there is none),
// followed by a null entry.  Pair k stands for the token code 255 - k:
// the Spectrum numbers its keywords downwards from COPY (255) to the two
// 128K keywords PLAY (164) and SPECTRUM (163).  All spellings are lower case.
extern const char* const tokens[];

inline constexpr int keyword_pairs = 93;
inline constexpr int first_token = 255;  // code of pair 0
inline constexpr int last_token = 163;   // code of pair 92

// The code of pair k.
constexpr int token_code(int pair) { return first_token - pair; }

// The spelling a keyword is listed with, the first of its pair.
inline const char* main_spelling(int code) { return tokens[2 * (first_token - code)]; }

// Each keyword's main spelling in capitals lies at the start of a block of
// keyword_room bytes, so that a block can be copied whole; the longest,
// RANDOMIZE, has nine letters.
inline constexpr std::size_t keyword_room = 16;

/// The main spelling of a token in capitals ("GO TO"), as LIST shows it;
/// empty for a code below the tokens.
std::string_view keyword_text(int code);

/// The same, as a string for a message.
inline std::string keyword_name(int code) { return std::string(keyword_text(code)); }

}  // namespace quorvane
