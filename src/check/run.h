// quorvane-check as a whole: options, each file checked, the exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace quorvane::check {

/// Runs quorvane-check with args (argv[0] left out), diagnostics on err.
/// Returns 0 with no error, 1 with errors, 2 for a usage error or an input
/// that cannot be read.
int run_check(const std::vector<std::string>& args, std::FILE* in, std::FILE* err);

}  // namespace quorvane::check
