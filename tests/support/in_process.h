// Converting in-process, through the library call that main makes: what
// the binary would print and exit with, for a run that reads its listing
// from standard input and writes to standard output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/process.h"

namespace test {

/// As `quorvane ARGS` with input on standard input; ARGS must name "-" as
/// the input and, where the conversion succeeds, "-o -" as the output.
result run_in_process(const std::vector<std::string>& args, std::string_view input);

}  // namespace test
