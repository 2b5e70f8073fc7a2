// Number literals.  In a Spectrum program every number of the code part is
// stored twice: as the digits that were typed, for LIST, and behind them as
// the marker 0x0E and a 5-byte value, which is what RUN computes with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "translate/line_context.h"

namespace quorvane {

/// The hexadecimal digits of a BIN 0x literal; 'A'-'F' count as 'a'-'f'.
inline constexpr char hexits[] = "0123456789abcdefABCDEF";

/// Does a number start at ctx.buf[p]?  Digits that continue a name (a1,
/// a12) do not start one.
bool number_starts(const line_context& ctx, std::size_t p);

/// Encodes the number at ctx.buf[rp] into ctx.outbuf at wp: its text, the
/// marker and the 5-byte form; moves both positions behind what it read and
/// wrote.
void encode_number(line_context& ctx, std::size_t& rp, std::size_t& wp);

/// Reads the decimal number at the start of s as strtod does in the "C"
/// locale, where that can be done exactly without it: a sign, at most 15
/// significant digits with a point among them, and an exponent that leaves
/// a power of ten from 10^-22 to 10^22.  Then the value is one correctly
/// rounded product or quotient of two exact doubles, which is what strtod
/// gives too.  Returns the characters taken, or 0 when strtod must read it.
std::size_t read_decimal_quickly(std::string_view s, double& value);

/// Reads a BIN literal (binary, or hexadecimal with a 0x or 1x prefix).
std::uint32_t grok_binary(const line_context& ctx, std::size_t& p);

/// Reads the hexadecimal digits behind the prefix at ctx.buf[p].
std::uint32_t grok_hex(const line_context& ctx, std::size_t& p);

/// The 5-byte form of a value: an exponent byte and a 32-bit mantissa,
/// written most significant byte first.  Integers from -65535 to 65535
/// take the small-integer form (exponent 0).  Returns 0 when the value is
/// out of the Spectrum's range.
int dbl2spec(double value, int& exponent, std::uint32_t& mantissa);

}  // namespace quorvane
