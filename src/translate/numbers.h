// Number literals.  In a Spectrum program every number of the code part is
// stored twice: as the digits that were typed, for LIST, and behind them as
// the marker 0x0E and a 5-byte value, which is what RUN computes with.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/chars.h"
#include "translate/line_context.h"

namespace quorvane {

/// The hexadecimal digits of a BIN 0x literal; 'A'-'F' count as 'a'-'f'.
inline constexpr char hexits[] = "0123456789abcdefABCDEF";

constexpr bool is_sign(unsigned char c) { return c == '-' || c == '+'; }

// Is the character at ctx.buf[p] part of a name, behind a letter or behind
// digits that follow a letter?  ctx.buf[0] is a space, so the scan stops.
inline bool continues_name(const line_context& ctx, std::size_t p) {
  while (p > 0 && is_digit(ctx.buf[p - 1])) --p;
  return p > 0 && is_letter(ctx.buf[p - 1]);
}

/// Does a number start at ctx.buf[p]?  Digits that continue a name (a1,
/// a12) do not start one.  Every digit of a line is asked: inline.
inline bool number_starts(const line_context& ctx, std::size_t p) {
  unsigned char c = ctx.buf[p], next = ctx.buf[p + 1];
  bool starts = is_digit(c) || ((is_sign(c) || c == '.') && is_digit(next)) ||
                (is_sign(c) && next == '.' && is_digit(ctx.buf[p + 2]));
  return starts && !continues_name(ctx, p);
}

/// Encodes the number at ctx.buf[rp] into ctx.body at wp: its text, the
/// marker and the 5-byte form; moves both positions behind what it read and
/// wrote.  The bytes from ctx.buf[dropped_from] up to rp (none when it is
/// rp) are tabs, spaces and fill bytes that the encoder dropped.
void encode_number(line_context& ctx, std::size_t& rp, std::size_t& wp, std::size_t dropped_from);

/// Reads the decimal number at the start of s as strtod does in the "C"
/// locale, where that can be done exactly without it: a sign, at most 15
/// significant digits with a point among them, and an exponent that leaves
/// a power of ten from 10^-22 to 10^22.  Then the value is one correctly
/// rounded product or quotient of two exact doubles, which is what strtod
/// gives too.  Returns the characters taken, or 0 when strtod must read it.
std::size_t read_decimal_quickly(std::string_view s, double& value);

/// Reads a BIN literal (binary, or hexadecimal with a 0x or 1x prefix).
std::uint32_t read_binary(const line_context& ctx, std::size_t& p);

/// Reads the hexadecimal digits behind the prefix at ctx.buf[p].
std::uint32_t read_hex(const line_context& ctx, std::size_t& p);

/// The 5-byte form of a value: an exponent byte and a 32-bit mantissa,
/// written most significant byte first.  Integers from -65535 to 65535
/// take the small-integer form (exponent 0).  Returns 0 when the value is
/// out of the Spectrum's range.  Inline, since most numbers are small
/// integers and their form is a few instructions.
inline int float_form(double value, int& exponent, std::uint32_t& mantissa) {
  if (value >= -65535 && value <= 65535 && value == static_cast<double>(static_cast<long>(value))) {
    // Small integer: 00, sign byte 00, magnitude low, high, 00.
    auto mag = static_cast<std::uint32_t>(value < 0 ? -value : value);
    exponent = 0;
    mantissa = (mag & 0xFF00) | ((mag & 0xFF) << 16);
    return 1;
  }
  double m = value < 0 ? -value : value;
  if (m != m || m > 1.7976931348623157e308) return 0;  // NaN or infinite
  // m = mantissa * 2^e with the mantissa in [0.5, 1), exactly.
  int e = 0;
  m = std::frexp(m, &e);
  if (e < -127 || e > 127) return 0;
  double scaled = m * 4294967296.0;  // the first 32 binary digits before the point
  auto bits = static_cast<std::uint64_t>(scaled);
  double rest = scaled - static_cast<double>(bits);  // the 33rd digit onwards
  auto mant = static_cast<std::uint32_t>(bits);
  if (rest >= 0.5 && mant != 0xFFFFFFFF) ++mant;  // never carries into the exponent
  exponent = e + 128;
  mantissa = mant & 0x7FFFFFFF;  // bit 31 is always 1: it holds the sign, 0 for plus
  return 1;
}

/// The five bytes of a form in the order they are stored: the exponent
/// byte, then the mantissa from its most significant byte.
using number_bytes = std::array<unsigned char, 5>;
constexpr number_bytes packed_form(int exponent, std::uint32_t mantissa) {
  return {static_cast<unsigned char>(exponent), static_cast<unsigned char>(mantissa >> 24),
          static_cast<unsigned char>(mantissa >> 16), static_cast<unsigned char>(mantissa >> 8),
          static_cast<unsigned char>(mantissa)};
}

/// The five bytes that a variable holding the value keeps, its sign
/// included: a small integer below zero as sign byte FF and a 16-bit two's
/// complement word, any other below zero with the mantissa's top bit set.
/// None out of the Spectrum's range.
inline std::optional<number_bytes> number_form(double value) {
  int exponent = 0;
  std::uint32_t mantissa = 0;
  if (!float_form(std::fabs(value), exponent, mantissa)) return std::nullopt;
  number_bytes form = packed_form(exponent, mantissa);
  if (value < 0 && exponent == 0) {
    auto word = static_cast<std::uint16_t>(65536 - static_cast<long>(-value));
    form = {0, 0xFF, static_cast<unsigned char>(word & 0xFF), static_cast<unsigned char>(word >> 8), 0};
  } else if (value < 0) {
    form[1] |= 0x80;  // the mantissa's top bit, always 1, stands for the sign
  }
  return form;
}

// The value of a stored 5-byte form: the small-integer form (sign byte and
// 16 bits) or the floating form (exponent byte and a 32-bit mantissa whose
// top bit, always 1, carries the sign).
inline double form_value(std::span<const unsigned char> f) {
  if (f[0] == 0) {
    int magnitude = f[2] | f[3] << 8;
    return f[1] == 0xFF ? magnitude - 65536 : magnitude;
  }
  std::uint32_t mantissa =
      std::uint32_t{f[1]} << 24 | 0x80000000u | std::uint32_t{f[2]} << 16 | std::uint32_t{f[3]} << 8 | f[4];
  double v = std::ldexp(static_cast<double>(mantissa), f[0] - 128 - 32);
  return f[1] & 0x80 ? -v : v;
}

}  // namespace quorvane
