// The program's variables as the debugger sees them in the Spectrum's
// memory: the listing layer's reader over the variables area (from VARS to
// the edit line), each variable named as BASIC spells it and placed at the
// address of its value, so that a debugger can read an element or write a
// value back in the ROM's own form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spectrum/machine.h"

namespace quorvane::dap {

struct program_variable {
  enum kind_t { number, string, number_array, char_array, for_loop } kind = number;
  std::string name;         // as BASIC spells it: "a", "total", "a$", "d" (an array), "c$"
  std::uint16_t at = 0;     // its first byte
  std::uint16_t value = 0;  // number, for_loop: its 5-byte form; string: its length word; array: its first element
  std::vector<unsigned> dimensions;  // arrays
};

/// The variables in the order they lie; a damaged area ends the list where
/// it can no longer be read.  Names are in lower case, as the ROM matches
/// them.
std::vector<program_variable> read_variables(const spectrum::machine& m);

/// The value of the 5-byte form at `at`.
double number_at(const spectrum::machine& m, std::uint16_t at);
/// The text a number is shown as: eight significant digits, as PRINT.
std::string number_text(double v);
/// A string of characters as a listing writes it inside quotes, quotes
/// included: escapes for graphics and codes that text cannot hold.
std::string quoted(const spectrum::machine& m, std::uint16_t at, std::size_t length);
std::string quoted_text(std::string_view chars);
/// The characters of a simple string variable.
std::string string_text(const spectrum::machine& m, const program_variable& v);

/// The variable of that name ("a", "a$", "total"; case ignored, spaces
/// too, as the ROM ignores them).
const program_variable* find_variable(const std::vector<program_variable>& vars, std::string_view name);

/// Writes a number into a 5-byte form in memory, as the ROM stores it.
/// False when the value is past the Spectrum's range.
bool write_number(spectrum::machine& m, std::uint16_t at, double value);

}  // namespace quorvane::dap
