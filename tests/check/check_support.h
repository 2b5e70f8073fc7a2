// Checking one line of listing text, as the corpus and the rule tables
// give it: the statement part, translated by quorvane as line 10.
#pragma once

#include <string>
#include <string_view>

#include "syntax/check_line.h"

namespace test {

/// The outcome in the corpus's terms: "ok", or "err@K" with K the offset
/// in the typed statements; "quorvane: MESSAGE" when quorvane itself
/// refuses the text.
std::string verdict_of(std::string_view text, quorvane::check::machine m = quorvane::check::machine::zx48);

/// The message of the refusal, or "" for a line that is taken.
std::string message_of(std::string_view text, quorvane::check::machine m = quorvane::check::machine::zx48);

}  // namespace test
