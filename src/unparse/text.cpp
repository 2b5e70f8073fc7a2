/*
 * Formats printf-style in two passes, first measuring, then writing.
 */
#include "unparse/text.h"

#include <cstdarg>
#include <cstdio>

namespace quorvane::list {

std::string text(const char* fmt, ...) {
  va_list ap, again;
  va_start(ap, fmt);
  // Measuring uses up ap, so writing needs a copy.
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string msg(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  // The + 1 covers the string's own terminating NUL.
  std::vsnprintf(msg.data(), msg.size() + 1, fmt, again);
  va_end(again);
  return msg;
}

}  // namespace quorvane::list
