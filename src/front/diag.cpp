/*
 * Formats printf-style messages, thrown as an exception or written to stderr.
 */
#include "front/diag.h"

#include <cstdarg>
#include <cstdio>

namespace quorvane {

void fatal(const char* fmt, ...) {
  va_list ap, again;
  va_start(ap, fmt);
  // The measuring call uses up ap, so the second vsnprintf needs a copy.
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string msg(n > 0 ? n : 0, '\0');
  std::vsnprintf(msg.data(), msg.size() + 1, fmt, again);
  va_end(again);
  throw fatal_error(msg);
}

void warn(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
}

}  // namespace quorvane
