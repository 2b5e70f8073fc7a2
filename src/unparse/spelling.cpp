#include "unparse/spelling.h"

#include "core/chars.h"
#include "core/keywords.h"
#include "core/tokens.h"

namespace quorvane::list {

std::size_t value_escape(unsigned char c, char (&e)[8]) {
  std::size_t n = 0;
  e[n++] = '\\';
  e[n++] = '{';
  if (c == 255) {
    e[n++] = '-';
    e[n++] = '1';
  } else {
    if (c >= 100) e[n++] = static_cast<char>('0' + c / 100);
    if (c >= 10) e[n++] = static_cast<char>('0' + c / 10 % 10);
    e[n++] = static_cast<char>('0' + c % 10);
  }
  e[n++] = '}';
  return n;
}

void append_value(std::string& s, unsigned char c) {
  char e[8];
  s.append(e, value_escape(c, e));
}

bool run_is_keyword(std::string_view run, int next, int next2) {
  // No spelling is one letter long, nor one letter and a '$' or '#'.
  if (run.size() < 2) return false;
  for (int e = 0; tokens[e]; ++e) {
    if (tokens[e][0] != run[0]) continue;  // most spellings go at their first letter
    std::string_view sp = tokens[e];
    if (sp == run) return true;
    // chr$, close# and the like: the run and one more non-letter.
    if (sp.size() == run.size() + 1 && sp.substr(0, run.size()) == run &&
        next == static_cast<unsigned char>(sp.back()) && !(next2 >= 0 && is_letter(static_cast<unsigned char>(next2))))
      return true;
  }
  // Two-word spellings completed by the keyword that follows: "go" before
  // TO reads as GO TO, "def" before FN as DEF FN.
  return (run == "go" && next == tok::to) || (run == "def" && next == tok::fn);
}

bool takes_no_space(char c) {
  switch (c) {
    case ':':
    case ';':
    case ',':
    case ')':
    case '*':
    case '/':
    case '+':
    case '=':
    case '<':
    case '>':
    case '^':
      return true;
    default:
      return false;
  }
}

bool keyword_may_touch(char c) {
  switch (c) {
    case ' ':
    case '(':
    case '=':
    case '+':
    case '-':
    case '*':
    case '/':
    case '<':
    case '>':
    case ';':
    case ',':
      return true;
    default:
      return false;
  }
}

}  // namespace quorvane::list
