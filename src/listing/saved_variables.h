// The saved-variable comments: the variables saved with a program, as the
// comment lines behind a listing's last line show them ("# a = 12.5",
// "# k$ = \"hi\"", "# DIM d(3) = 1,2,3", "# FOR i = 1 TO 3 STEP 1 (...)").
// quorvane-list writes them; quorvane-check reads them back, so that a
// variable the program reads and never gives a value is no fault when it
// was saved with it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::listing {

/// The line in front of the comments.
inline constexpr std::string_view saved_variables_heading = "The saved variables, which quorvane does not rebuild:";

/// The comment lines, without their "# ", that show a saved variables
/// area: one per variable, then why decoding stopped, in parentheses.
std::vector<std::string> saved_variable_comments(std::span<const unsigned char> area);

/// A variable given in a comment line, and where its name stands.
struct saved_variable {
  std::string name;      // as a variable_use names it ("a", "total", "k$", "d(", "c$")
  int line = 0;          // the comment's line, from 1
  std::size_t at = 0;    // byte offset of the name in that line
  std::size_t size = 0;  // the name's bytes, its $ included
  bool loop = false;     // "# FOR i = ...": a FOR's control variable
  bool array = false;    // "# DIM ...": an array
};

/// The variables given in the comment lines of the text.
std::vector<saved_variable> saved_variable_places(std::string_view text);

/// Their names alone, as a variable_use names them ("a", "total", "k$",
/// "d(", "c$").
std::vector<std::string> saved_variables(std::string_view text);

}  // namespace quorvane::listing
