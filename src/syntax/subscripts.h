// Constant subscripts outside the sizes that a DIM with constant sizes
// gives its array: DIM a(3): PRINT a(5) stops with 3 Subscript wrong.
// Only arrays whose every DIM is constant are judged, and a subscript is
// wrong only when it is wrong for each of them, since any may be the one
// that ran.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "quorvane/check.h"
#include "syntax/check_line.h"
#include "syntax/place.h"

namespace quorvane::check {

class subscript_check {
 public:
  /// Takes the arrays of one line's verdict.
  void on_line(std::span<const unsigned char> body, const verdict& v, const placer& place);

  /// The warnings, once every line is in.  saved names the variables
  /// saved with the program, whose arrays no DIM of the listing made.
  std::vector<diagnostic> warnings(const std::vector<std::string>& saved) const;

 private:
  struct subscript {
    std::optional<long> value;  // when it is a constant
    std::string digits;
    place_in_text place;
  };
  struct element {
    std::string name;
    place_in_text place;  // of its name
    std::vector<subscript> subscripts;
  };
  using sizes = std::vector<long>;

  std::optional<diagnostic> judged(const element& e, const std::vector<sizes>& dims) const;

  std::map<std::string, std::vector<sizes>> dims_;  // each constant DIM of an array
  std::set<std::string> unjudged_;  // a DIM of computed sizes, LOAD ... DATA, or a plain string of the name
  std::vector<element> elements_;
};

}  // namespace quorvane::check
