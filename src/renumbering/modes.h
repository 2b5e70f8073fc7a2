// The three things renumber() does, each on the listing's text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "renumbering/numbering.h"
#include "quorvane/renumber.h"
#include "listing/options_line.h"
#include "renumbering/source_text.h"

namespace quorvane::renumber {

struct numbered_listing;

/// Each throws a fatal_error for a refusal.
outcome renumber_lines(const source_text& source, const request& how);
outcome move_lines(const source_text& source, const request& how);
outcome to_labels(const source_text& source, const request& how);
outcome to_numbers(const source_text& source, const request& how);

/// The listing with its line numbers and jumps rewritten to the numbering;
/// with an order, the text is those ranges of it one after the other.
outcome rewrite_numbers(const source_text& source, numbered_listing& listing, const numbering& numbers,
                        const std::vector<text_range>* order);

/// The note for a jump whose line is not there, or past the last line,
/// once it is rewritten; what names the jump: "GO TO", "the auto-start line".
note moved_note(const source_text& source, std::size_t at, const std::string& what, int value, const target& t,
                const std::string& now);

/// Every auto-start line of the options line, "-a 10" or "-a10" (quorvane
/// takes the last one given): where its digits stand and their value.
struct autostart_word {
  std::size_t begin = 0, end = 0;
  int line = 0;
};
std::vector<autostart_word> autostart_lines(const listing::options_line& o);

/// The new listing converts, or the renumbering is refused.
void check_converts(const std::string& text, const settings& how, const char* what);

}  // namespace quorvane::renumber
