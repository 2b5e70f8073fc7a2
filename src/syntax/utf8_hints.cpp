#include "syntax/utf8_hints.h"

namespace quorvane::check {

namespace {

// The Spectrum's block graphics are the 16 ways of filling the quarters of
// a cell; quorvane writes them as a backslash and two characters, one for
// each half: space empty, ' upper quarter, . lower quarter, : both.
struct block_element {
  char32_t code;
  const char* escape;
};
constexpr block_element block_elements[] = {
    {0x2580, "\\''"}, {0x2584, "\\.."}, {0x2588, "\\::"}, {0x258C, "\\: "}, {0x2590, "\\ :"},
    {0x2596, "\\. "}, {0x2597, "\\ ."}, {0x2598, "\\' "}, {0x2599, "\\:."}, {0x259A, "\\'."},
    {0x259B, "\\:'"}, {0x259C, "\\':"}, {0x259D, "\\ '"}, {0x259E, "\\.'"}, {0x259F, "\\.:"},
};

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of a sequence by its first byte, 0 for no first byte.
std::size_t sequence_length(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

std::string hex_code(char32_t c) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string s = "U+";
  int width = c > 0xFFFFF ? 6 : c > 0xFFFF ? 5 : 4;  // at least four digits, no leading zeros beyond them
  for (int shift = 4 * (width - 1); shift >= 0; shift -= 4) s += digits[(c >> shift) & 0xF];
  return s;
}

}  // namespace

utf8_character next_utf8_character(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = sequence_length(c);
    if (n == 0 || i + n > text.size()) continue;
    char32_t code = c & (0x7F >> n);
    bool valid = true;
    for (std::size_t k = 1; k < n && valid; ++k) {
      auto b = static_cast<unsigned char>(text[i + k]);
      valid = continuation(b);
      code = (code << 6) | (b & 0x3F);
    }
    bool shortest = (n == 3 && code >= 0x800) || (n == 4 && code >= 0x10000 && code <= 0x10FFFF) || n == 2;
    if (valid && shortest && !(code >= 0xD800 && code <= 0xDFFF)) return {i, n, code};
  }
  return {};
}

std::string utf8_escape(char32_t code) {
  if (code == 0xA9) return "\\*";
  if (code == 0xA3) return "\\{96}";
  for (const auto& b : block_elements)
    if (b.code == code) return b.escape;
  return "";
}

std::string utf8_warning(const utf8_character& c, std::string_view text) {
  std::string shown(text.substr(c.at, c.size));
  std::string what = "the UTF-8 character " + shown + " (" + hex_code(c.code) + ") is stored as its " +
                     std::to_string(c.size) + " separate bytes";
  std::string escape = utf8_escape(c.code);
  if (c.code == 0xA9) return what + "; write " + escape + " for the Spectrum's \xC2\xA9";
  if (c.code == 0xA3) return what + "; the Spectrum's \xC2\xA3 is its code 96: write " + escape;
  if (!escape.empty()) {
    if (escape.back() == ' ') escape = escape.substr(0, escape.size() - 1) + " and a space";
    return what + "; write " + escape + " for the Spectrum's block graphic";
  }
  if (c.code >= 0x2580 && c.code <= 0x259F)
    return what +
           "; the Spectrum has no block graphic like it (its block graphics are written \\ and "
           "two of: space ' . :)";
  return what + ", which the Spectrum shows as other characters";
}

}  // namespace quorvane::check
