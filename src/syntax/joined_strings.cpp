#include "syntax/joined_strings.h"

namespace quorvane::check {

// A doubled quote written as one ("") comes from two neighbouring bytes of
// the text; one whose quotes came from further apart had spaces or a
// continuation between two strings.
std::vector<line_finding> joined_string_warnings(const line_report& r, const verdict& v) {
  std::vector<line_finding> found;
  for (std::size_t q : v.doubled_quotes) {
    if (q + 1 >= r.origin.size() || r.origin[q + 1] == r.origin[q] + 1) continue;
    found.push_back({q + 1,
                     "two strings side by side are stored as one, with a quote inside it where they meet: put "
                     "\";\" or \"+\" between them, or write \"\" inside a string for a quote",
                     message_code::joined_strings});
  }
  return found;
}

}  // namespace quorvane::check
