// Two strings side by side, "x" "y": the spaces between them go, and the
// stored line holds "x""y", one string with a quote inside it.  Typed on
// a Spectrum the line would be refused; converted, it runs and prints x"y.
#pragma once

#include <vector>

#include "quorvane/convert.h"
#include "syntax/check_line.h"
#include "syntax/constants.h"

namespace quorvane::check {

/// A warning at the second string of each pair the line joined.
std::vector<line_finding> joined_string_warnings(const line_report& r, const verdict& v);

}  // namespace quorvane::check
