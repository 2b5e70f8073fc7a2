// How quorvane-tape fails: as the library does, with a fatal_error that
// carries the whole message up to main, which prints it and exits with
// status 1.  Warnings go to the warning_sink the caller hands down.
#pragma once

#include <string>

#include "core/diag.h"
#include "quorvane/quorvane.h"

namespace quorvane::tapebuilder {

/// Throws the message, line end added.
[[noreturn]] inline void fail(const std::string& text) { throw fatal_error(text + "\n"); }

/// Hands a warning about a file to the sink: "FILE: warning: WHAT".
inline void warn(const warning_sink& sink, const std::string& file, const std::string& what) {
  if (sink) sink(message{0, file + ": warning: " + what + "\n"});
}

}  // namespace quorvane::tapebuilder
