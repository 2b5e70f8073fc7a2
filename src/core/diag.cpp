#include "core/diag.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace quorvane {

static std::string vformat(const char* prefix, const char* fmt, va_list ap) {
  va_list again;
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  std::string text(prefix);
  std::size_t at = text.size();
  text.resize(at + (n > 0 ? n : 0));
  std::vsnprintf(text.data() + at, text.size() - at + 1, fmt, again);
  va_end(again);
  return text;
}

static std::string line_prefix(int line) { return "line " + std::to_string(line) + ": "; }

void fatal(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = vformat("", fmt, ap);
  va_end(ap);
  throw fatal_error({0, std::move(text)});
}

void fatal_at(int line, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = vformat(line_prefix(line).c_str(), fmt, ap);
  va_end(ap);
  throw fatal_error({line, std::move(text)});
}

void warn_at(const warning_sink* warn, int line, const char* fmt, ...) {
  if (!warn || !*warn) return;
  va_list ap;
  va_start(ap, fmt);
  std::string text = vformat(line_prefix(line).c_str(), fmt, ap);
  va_end(ap);
  (*warn)({line, std::move(text)});
}

}  // namespace quorvane
