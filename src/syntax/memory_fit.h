// Whether the program fits in the memory below RAMTOP: loaded by LOAD ""
// with the default settings, and with the room that each DIM of constant
// sizes takes when it runs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <span>
#include <vector>

#include "quorvane/check.h"
#include "syntax/check_line.h"
#include "syntax/place.h"

namespace quorvane::check {

/// The most bytes of program (and variables saved with it) that LOAD ""
/// typed after the Spectrum starts takes in below RAMTOP ramtop.
std::size_t largest_load(std::size_t ramtop);

/// The most bytes that the program and an array of so many dimensions
/// made by DIM may take together, run by RUN, below RAMTOP ramtop.
std::size_t largest_with_array(std::size_t ramtop, std::size_t dimensions);

class memory_fit {
 public:
  /// Takes the DIMs of constant sizes of one line's verdict.
  void on_line(std::span<const unsigned char> body, const verdict& v, const placer& place);

  /// The warnings for a program of program_size bytes.
  std::vector<diagnostic> warnings(std::size_t program_size) const;

 private:
  struct array_made {
    std::string shape;  // "a$(41482)"
    std::size_t bytes = 0, dimensions = 0;
  };
  struct placed_array {
    array_made array;
    place_in_text place;
  };
  static std::optional<array_made> array_of(std::span<const unsigned char> body, const array_use& a);
  std::vector<placed_array> arrays_;
};

}  // namespace quorvane::check
