/*
 * Finds the first number outside quotes that is above 0 but below 2^-128, and words what the
 * Spectrum makes of it. tiny_number_hint walks the line, number_end finds where a number stops and
 * where its exponent begins, and words_for chooses the text.
 */
#include "syntax/tiny_numbers.h"

#include <cmath>
#include <cstdlib>

#include "core/chars.h"

namespace quorvane::check {

namespace {

bool digit(char c) { return is_digit(static_cast<unsigned char>(c)); }
bool name_character(char c) { return digit(c) || is_letter(static_cast<unsigned char>(c)) || c == '$'; }

// The end of the number that starts at i: digits, a point, digits, and an
// exponent; i itself when there is none.
std::size_t number_end(std::string_view s, std::size_t i, std::size_t& exponent_at) {
  std::size_t p = i;
  while (p < s.size() && digit(s[p])) ++p;
  if (p < s.size() && s[p] == '.') ++p;
  while (p < s.size() && digit(s[p])) ++p;
  if (p == i || (p == i + 1 && s[i] == '.')) return i;
  exponent_at = 0;
  // An e without digits behind it stays outside the number: 1e+ ends behind the 1.
  if (p < s.size() && (s[p] | 0x20) == 'e') {
    std::size_t q = p + 1;
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
    if (q < s.size() && digit(s[q])) {
      exponent_at = p + 1;
      while (q < s.size() && digit(s[q])) ++q;
      p = q;
    }
  }
  return p;
}

std::string words_for(std::string_view number, double value, long exponent) {
  std::string n(number);
  // The exponent as written decides before the value does: 1e-64 is refused, while 0.01e-63,
  // though smaller, goes on to the test below and becomes 0.
  if (exponent <= -64)
    return "; the Spectrum refuses " + n + " typed, with 6 Number too big, as its exponent is below -63";
  const double smallest = std::ldexp(1.0, -128);
  // Half the smallest number is 2^-129, about 1.5e-39: 1e-39 becomes 0, 2e-39 becomes 2.9e-39.
  if (value < smallest / 2)
    return "; the Spectrum itself would store " + n +
           " as 0, since it holds no number nearer to 0 than 2.9e-39: write 0";
  return "; the Spectrum itself would store " + n + " as 2.9e-39 (2^-128), the number nearest to 0 that it holds";
}

}  // namespace

std::string tiny_number_hint(std::string_view line) {
  bool string = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') string = !string;
    if (string || !(digit(c) || c == '.') || (i > 0 && (name_character(line[i - 1]) || line[i - 1] == '.'))) continue;
    std::size_t exponent_at = 0, end = number_end(line, i, exponent_at);
    if (end == i) continue;
    std::string text(line.substr(i, end - i));
    double value = std::strtod(text.c_str(), nullptr);
    // exponent_at counts from the start of the line but text from i, hence the subtraction; 0
    // means no exponent.
    if (value != 0 && value < std::ldexp(1.0, -128))
      return words_for(text, value, exponent_at ? std::strtol(text.c_str() + (exponent_at - i), nullptr, 10) : 0);
    i = end - 1;
  }
  return {};
}

}  // namespace quorvane::check
