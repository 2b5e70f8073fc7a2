// How the checker names what it found: the words a Spectrum programmer
// reads in a message.
#include <cstring>
#include <string_view>

#include "syntax/line_checker.h"
#include "core/chars.h"
#include "core/codes.h"
#include "core/keywords.h"
#include "core/tokens.h"

namespace quorvane::check {

// Compares whole words, case included, and relies on a null entry to end the tokens table.
static bool is_keyword(std::string_view word) {
  for (int i = 0; tokens[i]; ++i)
    if (word == tokens[i]) return true;
  return false;
}

// One letter becomes a \{code} escape, so that no part of the word left on
// either side of it is a keyword that the tokeniser would take.
std::string variable_spelling(unsigned char code) {
  // Despite its name, last_token is the lower bound here: codes from it upwards are the keywords.
  if (code < last_token) return {};
  std::string_view word(main_spelling(code));
  // A spelling with a space, a $ or any other non-letter cannot be a plain variable name;
  // refuse_operand then leaves out its hint.
  for (char c : word)
    if (!is_letter(static_cast<unsigned char>(c))) return {};
  // Escapes letter i, or gives "" when a piece left beside it is itself a keyword. With the word
  // "paper" and i = 1 the pieces are "p" and "per", and the result is p\{97}per. At either end of
  // the word one piece is empty and is not looked up.
  auto try_letter = [&](std::size_t i) -> std::string {
    std::string_view before = word.substr(0, i), behind = word.substr(i + 1);
    if ((!before.empty() && is_keyword(before)) || (!behind.empty() && is_keyword(behind))) return {};
    return std::string(before) + "\\{" + std::to_string(static_cast<unsigned char>(word[i])) + "}" +
           std::string(behind);
  };
  // The second letter is preferred. The size test matters: for a one-letter word, substr(2) would
  // throw. PRINT would leave INT behind, so with INT in the table this try fails and the loop
  // below escapes the P instead.
  if (word.size() > 1)
    if (std::string s1 = try_letter(1); !s1.empty()) return s1;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::string si = try_letter(i); !si.empty()) return si;
  return {};
}

static std::string quoted(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q.push_back('"');
  q.append(s);
  q.push_back('"');
  return q;
}

// The digits of a number as they stand, up to its hidden form.
static std::string number_text(std::span<const unsigned char> body, std::size_t at) {
  std::string digits;
  // The cap of 20 characters keeps a long number from flooding the message.
  for (std::size_t i = at; i < body.size() && digits.size() < 20; ++i) {
    unsigned char c = body[i];
    // Letters pass so that notations such as 0x1F are shown whole.
    if (c == number_marker || !(is_digit(c) || c == '.' || is_letter(c) || c == '+' || c == '-')) break;
    // A sign belongs to the number only right behind an e: 1e-400 is kept whole, while 5-3 stops
    // at 5.
    if ((c == '+' || c == '-') && i > at && (body[i - 1] | 0x20) != 'e') break;
    digits += static_cast<char>(c);
  }
  return digits;
}

// The order of the tests matters: the range tests go down through the codes, each relying on those
// above to have taken the higher ones. An offset past the body counts as the end of the line.
std::string describe(std::span<const unsigned char> body, std::size_t at, machine m) {
  unsigned char c = at < body.size() ? body[at] : enter;
  if (c == enter) return "the end of the line";
  if (c == '"') return "a string";
  // A point counts as a number only with a digit behind it; alone it is quoted as a character
  // further down.
  if (is_digit(c) || (c == '.' && at + 1 < body.size() && is_digit(body[at + 1])))
    return "the number " + number_text(body, at);
  // Must come before the keyword test below, which would take these two codes on a 48K too. The
  // letter counts from udg_a, which is A, so udg_a + 1 is B.
  if ((c == tok::spectrum || c == tok::play) && m == machine::zx48)
    return std::string("the user-defined graphic ") + static_cast<char>('A' + c - udg_a) + " (" + keyword_name(c) +
           " is a keyword of the 128K only: check with -m 128)";
  if (c >= last_token) return quoted(keyword_name(c));
  if (is_letter(c)) {
    std::string name;
    // Stops at the first byte that is no letter or digit, a space included, or after 20
    // characters.
    for (std::size_t i = at; i < body.size() && name.size() < 20 && (is_letter(body[i]) || is_digit(body[i])); ++i)
      name += static_cast<char>(body[i]);
    return "the name " + quoted(name);
  }
  if (c >= udg_a) return std::string("the user-defined graphic ") + static_cast<char>('A' + c - udg_a);
  if (c >= block_graphics) return "a block graphic";
  if (c == copyright) return quoted("\xC2\xA9");
  if (c > ' ') return quoted(std::string(1, static_cast<char>(c)));
  return "the control code " + std::to_string(c);
}

}  // namespace quorvane::check
