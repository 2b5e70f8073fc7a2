// How quorvane-tape fails: a failure carries its whole message (without the
// line end) up to main, which prints it and exits with status 1.  Warnings
// go to the warning_sink the caller hands down.
#pragma once

#include <stdexcept>
#include <string>

#include "quorvane/quorvane.h"

namespace quorvane::tapebuilder {

struct failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail(const std::string& message) { throw failure(message); }

/// Hands a warning about a file to the sink: "FILE: warning: WHAT".
inline void warn(const warning_sink& sink, const std::string& file, const std::string& what) {
  if (sink) sink(message{0, file + ": warning: " + what + "\n"});
}

}  // namespace quorvane::tapebuilder
