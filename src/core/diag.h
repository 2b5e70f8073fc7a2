// Errors.  A fatal error is thrown as fatal_error, carrying its message,
// and caught where the run is driven; library code never ends the process.
// Warnings go to the sink the caller gave.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "quorvane/message.h"

namespace quorvane {

struct fatal_error : std::runtime_error {
  explicit fatal_error(message m) : std::runtime_error(printed(m)), msg(std::move(m)) {}
  explicit fatal_error(std::string text) : fatal_error(message{0, std::move(text)}) {}
  message msg;
};

/// A program's own message, formatted printf-style, thrown whole (its
/// code is other); not about a line.
[[noreturn]] void fatal(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// printf into a string.
std::string formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// A message of code about input line `line` (0 for none), with words, or
/// the fixed words of its code when words is empty.
message make_message(message_code code, int line = 0, std::string words = {});

/// Throws the message of code.
[[noreturn]] void fail(message_code code, int line = 0, std::string words = {});

/// Hands the warning of code to warn, if there is one (warn may be null).
void warn_of(const warning_sink* warn, message_code code, int line, std::string words = {});

}  // namespace quorvane
