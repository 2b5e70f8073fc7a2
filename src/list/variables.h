// The saved variables of a program, decoded for reading.  quorvane builds
// programs only, so the lister shows the variables as comments.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace quorvane::list {

struct decoded_variables {
  std::vector<std::string> lines;  // one per variable, without the "# " in front
  std::string fault;               // why decoding stopped early, or empty
};

/// Decodes the variables area that follows a program's last line: simple and
/// long-named numbers, FOR control variables, strings, and arrays of numbers
/// and characters ("a = 12.5", "DIM d(3) = 1,2,3", "k$ = \"yes\"").  The area
/// ends at its end marker 0x80 or at its last byte.
decoded_variables decode_variables(std::span<const unsigned char> area);

}  // namespace quorvane::list
