// What the lister says about a tape and the programs on it.  Its words
// carry their place on the tape or in the program ("block 3: ...", "line
// 10: ..."), never the file's name: the program that read the file puts
// that in front, in its own form of message.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/diag.h"
#include "quorvane/message.h"

namespace quorvane::list {

/// A warning where the listing loses something, a note where it keeps it
/// in a way worth knowing.
struct notice {
  severity kind = severity::warning;
  std::string text;  // the words alone, without line end
};

/// Receives each notice as it arises; the listing goes on.
using notice_sink = std::function<void(const notice&)>;

/// Why a file cannot be listed, in words that read behind its name
/// ("is empty: ...", "block 1: bad checksum ..."); what() is the words
/// and a line end.
struct unlistable : fatal_error {
  explicit unlistable(std::string text) : fatal_error(text + "\n"), words(std::move(text)) {}
  std::string words;
};

/// The severity as messages spell it: "warning", "note".
inline const char* severity_word(severity s) {
  return s == severity::error ? "error" : s == severity::warning ? "warning" : "note";
}

}  // namespace quorvane::list
