// How quorvane-list fails: a fatal error is thrown with its whole message
// and carried up to main, which prints it on standard error and exits 1.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvane::list {

struct failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A message formatted printf-style.
std::string text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Throws the formatted message as a failure.
[[noreturn]] void fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// "s" for every count but 1, for "1 byte" and "2 bytes".
inline const char* plural(std::size_t n) { return n == 1 ? "" : "s"; }

}  // namespace quorvane::list
