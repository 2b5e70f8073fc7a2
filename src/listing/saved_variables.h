// The variables that a listing's comments show as saved with the program,
// in the lines quorvane-list writes behind the last line: "# a = 12.5",
// "# k$ = \"hi\"", "# DIM d(3) = 1,2,3", "# FOR i = 1 TO 3 STEP 1 (...)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::check {

/// The names of the variables given in the comment lines of the text, as a
/// variable_use names them ("a", "total", "k$", "d(", "c$").
std::vector<std::string> saved_variables(std::string_view text);

}  // namespace quorvane::check
