#include "translate/encode.h"

#include <cstdio>
#include <cstring>

#include "front/buffers.h"
#include "front/diag.h"
#include "translate/keywords.h"
#include "translate/numbers.h"

namespace quorvane {

// Control codes of the Spectrum's character set, each followed by a value.
static constexpr unsigned char ctl_ink = 0x10, ctl_paper = 0x11, ctl_inverse = 0x14;
static constexpr unsigned char enter = 0x0D, copyright = 0x7F;
static constexpr std::size_t step_limit = 4086;  // leaves room for one step and ENTER

const char* const lookup[16] = {
    "  ", " '", "' ", "''", " .", " :", "'.", "':",
    ". ", ".'", ": ", ":'", "..", ".:", ":.", "::",
};

std::array<char, 4> asciinumbuf;

// What a backslash followed by a character stands for.
enum class escape { udg, block, paper, ink, inverse, copyright, itself, value, unknown };

static constexpr struct {
  const char* after;  // the characters that select this escape
  escape kind;
} escapes[] = {
    {"abcdefghijklmnopqrstuABCDEFGHIJKLMNOPQRSTU", escape::udg},  // no UDG for v-z
    {" '.:", escape::block},
    {"01234567", escape::paper},
    {"#", escape::ink},
    {"|", escape::inverse},
    {"*", escape::copyright},
    {"@\\", escape::itself},
    {"{", escape::value},
};

static escape escape_of(unsigned char c) {
  for (const auto& e : escapes)
    if (c != 0 && std::strchr(e.after, c)) return e.kind;
  return escape::unknown;
}

struct line_state {
  std::size_t w = 0;  // bytes written to outbuf
  bool string = false, comment = false, def_fn = false;
  bool paper = false, ink = false, inverse = false;  // colours changed since the last reset
  void put(unsigned char b) { outbuf[w++] = b; }
};

unsigned char grok_block(std::size_t p, int line_counter) {
  for (int i = 0; i < 16; ++i)
    if (buf[p + 1] == lookup[i][0] && buf[p + 2] == lookup[i][1]) return static_cast<unsigned char>(128 + i);
  fatal("line %d: invalid block graphics escape\n", line_counter);
}

static void warn_unknown(unsigned char c, int line_counter) {
  warn("line %d: warning: unknown escape `%c', inserting literally\n", line_counter, c);
}

// A character given by its value, \{65} or \{h41}.  Returns the escape's
// length, or 0 when the braces hold no value.
static std::size_t value_escape(std::size_t p, line_state& s, int line_counter) {
  std::size_t k = 0;  // characters between the braces, at most three
  while (k < 4 && buf[p + 2 + k] != '}' && buf[p + 2 + k] != 0) ++k;
  if (k == 4 || buf[p + 2 + k] != '}') return 0;
  std::memcpy(asciinumbuf.data(), &buf[p + 2], k);
  asciinumbuf[k] = 0;
  int value;
  if (asciinumbuf[0] == 'h' || asciinumbuf[0] == 'H') {
    unsigned hex;
    if (std::sscanf(asciinumbuf.data() + 1, "%2x", &hex) != 1) return 0;
    value = static_cast<int>(hex);
  } else if (std::sscanf(asciinumbuf.data(), "%d", &value) != 1) {
    return 0;
  }
  if (value > 254)
    warn("line %d: {Ascii}=%s [%d] value too big !!! \n", line_counter, asciinumbuf.data(), value);
  s.put(static_cast<unsigned char>(value));
  return 3 + k;
}

// Encodes the escape whose backslash is at buf[p]; returns its length.
static std::size_t encode_escape(std::size_t p, line_state& s, int line_counter) {
  unsigned char c = buf[p + 1];
  if (c == 0) {  // a backslash left at the very end by joining lines
    s.put('\\');
    return 1;
  }
  switch (escape_of(c)) {
    case escape::udg:
      s.put(static_cast<unsigned char>((c | 0x20) + 47));  // 'a' is 144
      return 2;
    case escape::block:
      s.put(grok_block(p, line_counter));
      return 3;
    case escape::paper:
      s.put(ctl_paper), s.put(c - '0');
      s.paper = true;
      return 2;
    case escape::ink:
      if (buf[p + 2] < '0' || buf[p + 2] > '7') return 2;  // the character behind '#' goes on as text
      s.put(ctl_ink), s.put(buf[p + 2] - '0');
      s.ink = true;
      return 3;
    case escape::inverse:
      s.put(ctl_inverse), s.put(s.inverse ? 0 : 1);
      s.inverse = !s.inverse;
      return 2;
    case escape::copyright:
      s.put(copyright);
      return 2;
    case escape::itself:
      s.put(c);
      return 2;
    case escape::value:
      if (std::size_t len = value_escape(p, s, line_counter)) return len;
      break;  // no value: the brace is taken literally, like any unknown escape
    case escape::unknown:
      break;
  }
  warn_unknown(c, line_counter);
  s.put(c);
  return 2;
}

// At a closing quote the colours that escapes changed are set back, so that
// what the string printed does not colour what is printed after it.
static void write_resets(line_state& s) {
  if (s.paper) s.put(ctl_paper), s.put(7);
  if (s.ink) s.put(ctl_ink), s.put(0);
  if (s.inverse) s.put(ctl_inverse), s.put(0);
  s.paper = s.ink = s.inverse = false;
}

std::size_t encode_line(std::size_t text, int line_counter) {
  line_state s;
  std::size_t r = text;
  for (unsigned char c; (c = buf[r]) != 0;) {
    if (s.w > step_limit) fatal("line %d: line too big\n", line_counter);
    if (c == tok_def_fn) s.def_fn = !s.def_fn;
    if ((c == ')' || c == ',') && s.def_fn) {
      // Each DEF FN parameter gets a slot for its value: marker and 5 bytes.
      s.put(number_marker);
      for (int i = 0; i < 5; ++i) s.put(0);
      if (c == ')') s.def_fn = false;
    }
    if (c == '"') {
      if (s.string) write_resets(s);
      s.string = !s.string;
    }
    if (c == fill || c == '\t' || (c == ' ' && !s.string && !s.comment)) {
      ++r;
      continue;
    }
    if (c == tok_rem) s.comment = true;
    if (c == '\\') {
      r += encode_escape(r, s, line_counter);
      continue;
    }
    if (!s.comment && !s.string && number_starts(r)) {
      encode_number(r, s.w, line_counter);
      continue;
    }
    s.put(c);
    ++r;
  }
  s.put(enter);
  return s.w;
}

}  // namespace quorvane
