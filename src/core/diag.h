// Errors.  A fatal error is thrown as fatal_error, carrying its message as
// it is printed, and caught where the run is driven; library code never
// ends the process.  Warnings go to the sink the caller gave.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "quorvane/quorvane.h"

namespace quorvane {

struct fatal_error : std::runtime_error {
  explicit fatal_error(message m) : std::runtime_error(m.text), msg(std::move(m)) {}
  explicit fatal_error(std::string text) : fatal_error(message{0, std::move(text)}) {}
  message msg;
};

/// Formats a message printf-style and throws it; not about a line.
[[noreturn]] void fatal(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// The same about input line `line`: the text is prefixed "line N: ".
[[noreturn]] void fatal_at(int line, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

/// Formats a warning about input line `line` ("line N: " in front) and
/// hands it to warn, if there is one (warn may be null).
void warn_at(const warning_sink* warn, int line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

}  // namespace quorvane
