// Character classes of the "C" locale, whatever locale the process is in:
// letters are A to Z and a to z only.
#pragma once

namespace quorvane {

constexpr bool is_letter(unsigned char c) {
  unsigned char l = c | 0x20;
  return l >= 'a' && l <= 'z';
}

constexpr bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

/// Space, tab, LF, vertical tab, form feed and CR.
constexpr bool is_white(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace quorvane
