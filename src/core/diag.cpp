#include "core/diag.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/message_forms.h"

namespace quorvane {

static std::string vformat(const char* fmt, va_list ap) {
  va_list again;
  // The measuring call uses up ap, so the writing call needs a copy taken beforehand.
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  // A failed format, with n negative, yields an empty string.
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, fmt, again);
  va_end(again);
  return text;
}

std::string formatted(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = vformat(fmt, ap);
  va_end(ap);
  return text;
}

void fatal(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = vformat(fmt, ap);
  va_end(ap);
  throw fatal_error(message{0, std::move(text)});
}

message make_message(message_code code, int line, std::string words) {
  const message_form& f = form_of(code);
  message m;
  m.line = line;
  m.text = words.empty() ? std::string(f.words) : std::move(words);
  m.kind = f.kind;
  m.code = code;
  return m;
}

void fail(message_code code, int line, std::string words) {
  throw fatal_error(make_message(code, line, std::move(words)));
}

void warn_of(const warning_sink* warn, message_code code, int line, std::string words) {
  if (warn && *warn) (*warn)(make_message(code, line, std::move(words)));
}

}  // namespace quorvane
