// How quorvane-tape fails: as the library does, with a fatal_error that
// carries the whole message up to main, which prints it and exits with
// status 1.  Warnings go to the warning_sink the caller hands down.
#pragma once

#include <string>

#include "core/diag.h"
#include "io/messages.h"
#include "quorvane/quorvane.h"

namespace quorvane::tapebuilder {

/// Throws the message, line end added.
[[noreturn]] inline void fail(const std::string& text) { throw fatal_error(text + "\n"); }

/// Throws a message about a file: "quorvane-tape: FILE: WHAT".
[[noreturn]] inline void fail_about(const std::string& file, const std::string& what) {
  throw fatal_error(io::about_file("quorvane-tape", file, what));
}

/// Hands a warning about a file to the sink: "quorvane-tape: FILE: warning: WHAT".
inline void warn(const warning_sink& sink, const std::string& file, const std::string& what) {
  if (sink) sink(message{0, io::about_file("quorvane-tape", file, "warning: " + what)});
}

/// A converter's message about a BASIC part, at its place in the listing
/// ("FILE:LINE:COL: error: TEXT", column 1 where it names none), or about
/// the file as a whole where it names no line.
inline std::string about_part(const std::string& file, const message& m) {
  if (m.code == message_code::other || m.line <= 0) {
    std::string text = printed(m);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return io::about_file("quorvane-tape", file, text);
  }
  const char* kind = m.kind == severity::error ? "error" : m.kind == severity::warning ? "warning" : "note";
  return io::about_place(file, m.line, m.column > 0 ? m.column : 1, kind, m.text);
}

}  // namespace quorvane::tapebuilder
