/*
 * Both public functions format through vtext: text returns the message, fail throws it.
 */
#include "list/failure.h"

#include <cstdarg>
#include <cstdio>

namespace quorvane::list {
namespace {

std::string vtext(const char* fmt, va_list ap) {
  va_list again;
  // Measuring consumes ap, so the writing pass needs this copy.
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  // A formatting error (negative n) yields an empty message.
  std::string msg(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  std::vsnprintf(msg.data(), msg.size() + 1, fmt, again);
  va_end(again);
  return msg;
}

}  // namespace

std::string text(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string msg = vtext(fmt, ap);
  va_end(ap);
  return msg;
}

void fail(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string msg = vtext(fmt, ap);
  // Must precede the throw, which leaves the function.
  va_end(ap);
  throw failure(msg);
}

}  // namespace quorvane::list
