#include "translate/numbers.h"

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "core/chars.h"
#include "core/codes.h"
#include "core/diag.h"
#include "core/keywords.h"
#include "core/tokens.h"

namespace quorvane {

// Does the BIN token stand in front of ctx.buf[p]?  Tabs, spaces and fill
// bytes between them are in the text only: the body drops them, and the
// Spectrum would list BIN in front of the digits.  The search back starts
// at p, in front of what the encoder already knows it dropped (behind a
// keyword, its fill bytes and spaces).
static bool behind_bin(const line_context& ctx, std::size_t p) {
  static constexpr std::array<bool, 256> passed = [] {
    std::array<bool, 256> a{};
    a['\t'] = a[' '] = a[fill] = true;
    return a;
  }();
  while (p > 1 && passed[ctx.buf[p - 1]]) --p;
  return ctx.buf[p - 1] == tok::bin;
}

// Decimal numbers are read as the C library reads them in the "C" locale,
// whatever the user's locale says about decimal commas.
static double read_decimal(line_context& ctx, std::size_t& p) {
  // Most numbers in a program are a few plain digits: their value needs no
  // strtod.  Whatever could go on as a fraction, an exponent or a 0x prefix
  // is left to strtod, and so are runs too long to be exact in a double.
  std::size_t q = p;
  std::uint64_t whole = 0;
  while (is_digit(ctx.buf[q]) && q - p < 15) whole = whole * 10 + (ctx.buf[q++] - '0');
  unsigned char next = ctx.buf[q];
  bool may_go_on = is_digit(next) || next == '.' || next == 'e' || next == 'E' || next == 'x' || next == 'X';
  if (q > p && !may_go_on) {
    p = q;
    return static_cast<double>(whole);
  }
  char* start = reinterpret_cast<char*>(&ctx.buf[p]);
  double v;
  if (std::size_t taken = read_decimal_quickly({start, ctx.buf.size() - p}, v)) {  // the 0 byte ends the text
    p += taken;
    return v;
  }
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  char* end = start;
  v = strtod_l(start, &end, c_locale);
  p += end - start;
  return v;
}

// The digits of a decimal number, without its leading zeros, as an integer.
struct decimal_digits {
  std::uint64_t value = 0;
  int count = 0;  // significant digits so far
  int scale = 0;  // the power of ten that the digits after the point give
  bool any = false;

  // Takes the digits at s[k] on; false when there are too many to be exact.
  bool take(std::string_view s, std::size_t& k, bool fraction) {
    for (; k < s.size() && is_digit(static_cast<unsigned char>(s[k])); ++k) {
      any = true;
      if (fraction) --scale;
      if (value == 0 && s[k] == '0') continue;
      if (++count > 15) return false;
      value = value * 10 + static_cast<unsigned>(s[k] - '0');
    }
    return true;
  }
};

// An exponent behind the digits: e or E, a sign and at least one digit.
// Moves k behind it and adds it to scale; false when it is too large to
// bother with (strtod then reads the number).
static bool take_exponent(std::string_view s, std::size_t& k, int& scale) {
  std::size_t e = k + 1;
  if (k >= s.size() || (s[k] != 'e' && s[k] != 'E')) return true;
  bool negative = e < s.size() && s[e] == '-';
  if (e < s.size() && is_sign(static_cast<unsigned char>(s[e]))) ++e;
  if (e >= s.size() || !is_digit(static_cast<unsigned char>(s[e]))) return true;  // "1e" and "1e+" end before the e
  int x = 0;
  for (; e < s.size() && is_digit(static_cast<unsigned char>(s[e])); ++e) {
    if (x > 1000) return false;
    x = x * 10 + (s[e] - '0');
  }
  scale += negative ? -x : x;
  k = e;
  return true;
}

std::size_t read_decimal_quickly(std::string_view s, double& value) {
  static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t k = 0;
  bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && is_sign(static_cast<unsigned char>(s[0]))) ++k;
  if (k + 1 < s.size() && s[k] == '0' && (s[k + 1] == 'x' || s[k + 1] == 'X')) return 0;  // hexadecimal
  decimal_digits d;
  if (!d.take(s, k, false)) return 0;
  if (k < s.size() && s[k] == '.' && !d.take(s, ++k, true)) return 0;
  if (!d.any || !take_exponent(s, k, d.scale)) return 0;
  if (d.value == 0) {
    value = 0;
  } else if (d.scale < -22 || d.scale > 22) {
    return 0;
  } else {
    auto digits = static_cast<double>(d.value);  // exact: below 10^15
    value = d.scale < 0 ? digits / powers[-d.scale] : digits * powers[d.scale];
  }
  if (negative) value = -value;
  return k;
}

void encode_number(line_context& ctx, std::size_t& rp, std::size_t& wp, std::size_t dropped_from) {
  std::size_t end = rp;
  double value = behind_bin(ctx, dropped_from) ? read_binary(ctx, end) : read_decimal(ctx, end);
  std::size_t len = end - rp;
  if (wp + len + 1 + number_form_size > body_size - 1) fail(message_code::line_too_big, ctx.line_counter);
  if (ctx.track_origin)  // the digits, then the form, which stands for the whole number
    for (std::size_t i = 0; i < len + 1 + number_form_size; ++i)
      ctx.origin[wp + i] = static_cast<std::uint16_t>(i < len ? rp + i : rp);
  std::memcpy(&ctx.body[wp], &ctx.buf[rp], len);
  int exponent;
  std::uint32_t mantissa;
  if (!float_form(value, exponent, mantissa)) fail(message_code::number_out_of_range, ctx.line_counter);
  number_bytes form = packed_form(exponent, mantissa);
  ctx.body[wp + len] = number_marker;
  std::memcpy(&ctx.body[wp + len + 1], form.data(), form.size());
  wp += len + 1 + number_form_size;
  rp = end;
}

std::uint32_t read_binary(const line_context& ctx, std::size_t& p) {
  while (is_white(ctx.buf[p])) ++p;
  if (ctx.buf[p] != '0' && ctx.buf[p] != '1') fail(message_code::bad_bin_number, ctx.line_counter);
  if (ctx.buf[p + 1] == 'x' || ctx.buf[p + 1] == 'X') return read_hex(ctx, p);
  std::uint32_t v = 0;  // only the last 32 digits count
  for (; ctx.buf[p] == '0' || ctx.buf[p] == '1'; ++p) v = v * 2 + (ctx.buf[p] - '0');
  return v;
}

// The value of a hexadecimal digit, or -1.
static int hexit(unsigned char c) {
  const char* at = c ? std::strchr(hexits, c) : nullptr;
  if (!at) return -1;
  int i = static_cast<int>(at - hexits);
  return i < 16 ? i : i - 6;
}

std::uint32_t read_hex(const line_context& ctx, std::size_t& p) {
  p += 2;
  if (hexit(ctx.buf[p]) < 0) fail(message_code::bad_hex_number, ctx.line_counter);
  std::uint32_t v = 0;  // only the last 8 digits count
  for (int d; (d = hexit(ctx.buf[p])) >= 0; ++p) v = v * 16 + static_cast<std::uint32_t>(d);
  return v;
}

}  // namespace quorvane
