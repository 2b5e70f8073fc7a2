#include "translate/encode.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/codes.h"
#include "core/diag.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "translate/numbers.h"

namespace quorvane {

static constexpr std::size_t step_limit = 4086;  // leaves room for one step and ENTER

const char* const lookup[16] = {
    "  ", " '", "' ", "''", " .", " :", "'.", "':", ". ", ".'", ": ", ":'", "..", ".:", ":.", "::",
};

// What a backslash followed by a character stands for.
enum class escape { udg, block, paper, ink, inverse, copyright_sign, itself, value, unknown };

static constexpr struct {
  const char* after;  // the characters that select this escape
  escape kind;
} escapes[] = {
    {"abcdefghijklmnopqrstuABCDEFGHIJKLMNOPQRSTU", escape::udg},  // no UDG for v-z
    {" '.:", escape::block},
    {"01234567", escape::paper},
    {"#", escape::ink},
    {"|", escape::inverse},
    {"*", escape::copyright_sign},
    {"@\\", escape::itself},
    {"{", escape::value},
};

static escape escape_of(unsigned char c) {
  for (const auto& e : escapes)
    if (c != 0 && std::strchr(e.after, c)) return e.kind;
  return escape::unknown;
}

// Tracking where each byte came from costs a store per byte, so the encoder
// is made twice: with it, for callers that look at lines, and without.
struct line_state_base {
  line_context& ctx;
  std::size_t from = 0;  // where in buf the byte being written comes from
  std::size_t w = 0;     // bytes written to body
  bool string = false, comment = false, def_fn = false;
  bool paper = false, ink = false, inverse = false;  // colours changed since the last reset
};

template <bool track>
struct line_state : line_state_base {
  void put(unsigned char b) {
    if constexpr (track) ctx.origin[w] = static_cast<std::uint16_t>(from);
    ctx.body[w++] = b;
  }
};

unsigned char block_graphic_code(const line_context& ctx, std::size_t p) {
  for (int i = 0; i < 16; ++i)
    if (ctx.buf[p + 1] == lookup[i][0] && ctx.buf[p + 2] == lookup[i][1])
      return static_cast<unsigned char>(block_graphics + i);
  fail(message_code::bad_block_graphics_escape, ctx.line_counter);
}

static void warn_unknown(const line_context& ctx, unsigned char c) {
  warn_of(ctx.warn, message_code::unknown_escape, ctx.line_counter,
          formatted("unknown escape `%c', inserting literally", c));
}

// A character given by its value, \{65} or \{h41}.  Returns the escape's
// length, or 0 when the braces hold no value.
template <bool track>
static std::size_t value_escape(std::size_t p, line_state<track>& s) {
  line_context& ctx = s.ctx;
  auto& value_digits = ctx.value_digits;
  std::size_t k = 0;  // characters between the braces, at most three
  while (k < 4 && ctx.buf[p + 2 + k] != '}' && ctx.buf[p + 2 + k] != 0) ++k;
  if (k == 4 || ctx.buf[p + 2 + k] != '}') return 0;
  std::memcpy(value_digits.data(), &ctx.buf[p + 2], k);
  value_digits[k] = 0;
  int value;
  if (value_digits[0] == 'h' || value_digits[0] == 'H') {
    unsigned hex;
    if (std::sscanf(value_digits.data() + 1, "%2x", &hex) != 1) return 0;
    value = static_cast<int>(hex);
  } else if (std::sscanf(value_digits.data(), "%d", &value) != 1) {
    return 0;
  }
  if (value > 254)
    warn_of(ctx.warn, message_code::character_code_too_big, ctx.line_counter,
            formatted("{Ascii}=%s [%d] value too big !!!", value_digits.data(), value));
  s.put(static_cast<unsigned char>(value));
  return 3 + k;
}

// Encodes the escape whose backslash is at ctx.buf[p]; returns its length.
template <bool track>
static std::size_t encode_escape(std::size_t p, line_state<track>& s) {
  const line_context& ctx = s.ctx;
  unsigned char c = ctx.buf[p + 1];
  if (c == 0) {  // a backslash left at the very end by joining lines
    s.put('\\');
    return 1;
  }
  switch (escape_of(c)) {
    case escape::udg:
      s.put(static_cast<unsigned char>(udg_a + ((c | 0x20) - 'a')));
      return 2;
    case escape::block:
      s.put(block_graphic_code(ctx, p));
      return 3;
    case escape::paper:
      s.put(ctl_paper), s.put(c - '0');
      s.paper = true;
      return 2;
    case escape::ink:
      if (ctx.buf[p + 2] < '0' || ctx.buf[p + 2] > '7') return 2;  // the character behind '#' goes on as text
      s.put(ctl_ink), s.put(ctx.buf[p + 2] - '0');
      s.ink = true;
      return 3;
    case escape::inverse:
      s.put(ctl_inverse), s.put(s.inverse ? 0 : 1);
      s.inverse = !s.inverse;
      return 2;
    case escape::copyright_sign:
      s.put(copyright);
      return 2;
    case escape::itself:
      s.put(c);
      return 2;
    case escape::value:
      if (std::size_t len = value_escape(p, s)) return len;
      break;  // no value: the brace is taken literally, like any unknown escape
    case escape::unknown:
      break;
  }
  warn_unknown(ctx, c);
  s.put(c);
  return 2;
}

// At a closing quote the colours that escapes changed are set back, so that
// what the string printed does not colour what is printed after it.
template <bool track>
static void write_resets(line_state<track>& s) {
  if (s.paper) s.put(ctl_paper), s.put(7);
  if (s.ink) s.put(ctl_ink), s.put(0);
  if (s.inverse) s.put(ctl_inverse), s.put(0);
  s.paper = s.ink = s.inverse = false;
}

// What the encoder does with a byte of the tokenised line, most bytes
// being plain characters, tokens or the fill bytes behind keywords: one
// goes into the body as it is, in any part of the line; one is dropped;
// a space is kept in strings and comments only; the rest are looked at.
enum class byte_kind : unsigned char { copied, dropped, space, looked_at };

static constexpr std::array<byte_kind, 256> kinds = [] {
  std::array<byte_kind, 256> a{};
  a[fill] = a['\t'] = byte_kind::dropped;
  a[' '] = byte_kind::space;
  for (unsigned char c : {tok::def_fn, tok::rem}) a[c] = byte_kind::looked_at;
  for (unsigned char c : std::string_view("\"\\),+-.0123456789")) a[c] = byte_kind::looked_at;
  return a;
}();

template <bool track>
static std::size_t encode(line_context& ctx, std::size_t text) {
  line_state<track> s{{ctx}};
  std::size_t r = text;
  std::size_t dropped_from = r;  // the bytes from here up to r were dropped
  for (unsigned char c; (c = ctx.buf[r]) != 0;) {
    if constexpr (track) s.from = r;
    if (s.w > step_limit) fail(message_code::line_too_big, ctx.line_counter);
    byte_kind kind = kinds[c];
    if (kind == byte_kind::copied) {
      s.put(c);
      dropped_from = ++r;
      continue;
    }
    if (kind == byte_kind::dropped || (kind == byte_kind::space && !s.string && !s.comment)) {
      ++r;
      continue;
    }
    if (kind == byte_kind::looked_at) {
      if (c == tok::def_fn) s.def_fn = !s.def_fn;
      if (s.def_fn && (c == ')' || c == ',')) {
        // Each DEF FN parameter gets a slot for its value: marker and 5 bytes.
        s.put(number_marker);
        for (int i = 0; i < 5; ++i) s.put(0);
        if (c == ')') s.def_fn = false;
      }
      if (c == '"') {
        if (s.string) write_resets(s);
        s.string = !s.string;
      }
      if (c == tok::rem) s.comment = true;
      if (c == '\\') {
        r += encode_escape(r, s);
        dropped_from = r;
        continue;
      }
      if (!s.comment && !s.string && number_starts(ctx, r)) {
        encode_number(ctx, r, s.w, dropped_from);
        dropped_from = r;
        continue;
      }
    }
    s.put(c);
    dropped_from = ++r;
  }
  if constexpr (track) s.from = r;
  s.put(enter);
  return s.w;
}

std::size_t encode_line(line_context& ctx, std::size_t text) {
  return ctx.track_origin ? encode<true>(ctx, text) : encode<false>(ctx, text);
}

}  // namespace quorvane
