// Errors and warnings.  A fatal error is thrown as fatal_error and carried to
// main, which prints its message on stderr and exits with status 1; library
// code never ends the process itself.  Warnings go straight to stderr.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvane {

struct fatal_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Formats a message printf-style and throws it as a fatal_error.
[[noreturn]] void fatal(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Writes a warning to stderr; the run goes on.
void warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace quorvane
