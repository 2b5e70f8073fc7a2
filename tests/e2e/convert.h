// Shorthands for converting listings with the real binary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/process.h"

namespace test {

/// Converts a listing given on standard input to a raw image on standard
/// output, with extra options in front.
inline result convert_raw(std::string_view listing, std::vector<std::string> options = {}) {
  options.insert(options.end(), {"-t", "0", "-o", "-", "-"});
  return run_quorvane(options, listing);
}

/// The body of line 1 whose text is text, as quorvane encodes it; on an
/// error, the error message prefixed with "error: ".
inline std::string body_of(std::string_view text) {
  result r = convert_raw("1 " + std::string(text) + "\n");
  if (r.status != 0) return "error: " + r.err;
  return r.out.size() >= 4 ? r.out.substr(4) : r.out;
}

inline const std::string compiled_stdout = "\"-\" : Compiled.\n";

}  // namespace test
