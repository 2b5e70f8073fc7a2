// Message texts of quorvane-list, formatted as printf does.
#pragma once

#include <cstddef>
#include <string>

namespace quorvane::list {

/// A message formatted printf-style.
std::string text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// "s" for every count but 1, for "1 byte" and "2 bytes".
inline const char* plural(std::size_t n) { return n == 1 ? "" : "s"; }

}  // namespace quorvane::list
