// The programs run in process, through the very run that main calls, with
// standard input, output and error in memory: what the binary would print
// and exit with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/program_io.h"
#include "support/process.h"

namespace test {

/// As the program whose run this is, args[0] its name, with input on
/// standard input.
result run_in_process(quorvane::io::entry run, const std::vector<std::string>& args, std::string_view input = {});

/// As `quorvane ARGS` with input on standard input.
result run_in_process(const std::vector<std::string>& args, std::string_view input);

}  // namespace test
