// The variables of an area as lines of text, as the comments behind a
// listing give them ("a = 12.5", "DIM d(3) = 1,2,3", "k$ = \"yes\"").
// quorvane builds programs only, so the lister shows the variables as
// comments, and quorvane-run's --vars prints the same lines.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "listing/variables_read.h"

namespace quorvane::listing {

struct decoded_variables {
  std::vector<std::string> lines;  // one per variable, without the "# " in front
  std::string fault;               // why decoding stopped early, or empty
};

/// Every variable the area holds, a line each: simple and long-named
/// numbers, FOR control variables, strings, and arrays of numbers and
/// characters.
decoded_variables decode_variables(std::span<const unsigned char> area);

/// The line of one variable.
std::string variable_text(const area_variable& v);

/// A string's characters as a listing writes them inside quotes, quotes
/// included: escapes for graphics and the codes text cannot hold.
std::string quoted(std::span<const unsigned char> chars);
/// A number as PRINT shows it: eight significant digits.
std::string number_text(double value);

}  // namespace quorvane::listing
