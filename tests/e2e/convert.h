// Shorthands for converting listings, in-process through the library call
// that main makes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/in_process.h"
#include "support/process.h"

namespace test {

/// Converts a listing given on standard input to a raw image on standard
/// output, with extra options in front.
inline result convert_raw(std::string_view listing, std::vector<std::string> options = {}) {
  options.insert(options.end(), {"-t", "0", "-o", "-", "-"});
  return run_in_process(options, listing);
}

/// The body of line 1 whose text is text, as quorvane encodes it; on an
/// error, the error message prefixed with "error: ".
inline std::string body_of(std::string_view text) {
  result r = convert_raw("1 " + std::string(text) + "\n");
  if (r.status != 0) return "error: " + r.err;
  return r.out.size() >= 4 ? r.out.substr(4) : r.out;
}

/// Line n as "n REM " and filler: a body of the given size (the REM token,
/// the filler and ENTER), a record of 4 bytes more.
inline std::string filler_line(int n, std::size_t body) {
  return std::to_string(n) + " REM " + std::string(body - 2, 'z') + "\n";
}

/// A listing whose image is 49151 + extra bytes: 24 records of 2004 bytes
/// and a last one.
inline std::string listing_of_image_size(std::size_t extra) {
  std::string listing;
  for (int i = 1; i <= 24; ++i) listing += filler_line(i, 2000);
  return listing + filler_line(25, 49151 - 24 * 2004 - 4 + extra);
}

inline const std::string compiled_stdout = "\"-\" : Compiled.\n";

}  // namespace test
