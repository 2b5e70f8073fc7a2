// Numbers nearer to 0 than the 5-byte form holds (below 2^-128, about
// 2.9e-39): quorvane refuses them, where the Spectrum's own number reader
// takes them, typed, as 0 (or as 2^-128 from 2^-129 up), unless the
// exponent written is -64 or less, which it refuses with 6 Number too big.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::check {

/// What the Spectrum would make of the first such number in the text of a
/// line: the words to add to quorvane's "exponent out of range", or "".
std::string tiny_number_hint(std::string_view line);

}  // namespace quorvane::check
