// Checking a whole listing (quorvane/check.h): quorvane converts it line by
// line, going on past errors; each stored line is checked; then the
// diagnostics are written in the order of the text, each with its source
// line and a caret.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/check.h"
#include "syntax/check_line.h"

namespace quorvane::check {

/// Receives the diagnostics' text as it is written.
using text_sink = std::function<void(std::string_view)>;

struct check_counts {
  int errors = 0;
  int warnings = 0;
};

/// Checks the listing read from in, which must be seekable (it is read
/// again for the source lines).  name stands in front of each diagnostic.
check_counts check_listing(std::FILE* in, std::string_view name, const check_settings& how, const text_sink& out);

}  // namespace quorvane::check
