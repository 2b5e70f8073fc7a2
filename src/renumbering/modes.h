// The three things renumber() does, each on the listing's text.
#pragma once

#include <string>

#include "renumbering/numbering.h"
#include "quorvane/renumber.h"
#include "renumbering/source_text.h"

namespace quorvane::renumber {

/// Each throws a fatal_error for a refusal.
outcome renumber_lines(const source_text& source, const request& how);
outcome to_labels(const source_text& source, const request& how);
outcome to_numbers(const source_text& source, const request& how);

/// The note for a jump whose line is not there, or past the last line,
/// once it is rewritten; what names the jump: "GO TO", "the auto-start line".
note moved_note(const source_text& source, std::size_t at, const std::string& what, int value, const target& t,
                const std::string& now);

/// The new listing converts, or the renumbering is refused.
void check_converts(const std::string& text, const settings& how, const char* what);

}  // namespace quorvane::renumber
