#include "syntax/check_line.h"

#include "syntax/line_checker.h"
#include "core/codes.h"
#include "core/tokens.h"

namespace quorvane::check {

verdict check_body(std::span<const unsigned char> body, machine m) {
  line_checker checker(body, m);
  verdict v;
  try {
    checker.check_line();
  } catch (const refusal& r) {
    v.ok = false;
    v.at = r.at;
    v.code = r.code;
    // A value of the wrong type is wrong on any machine; what an interface
    // adds are more operands and other separators.
    v.message = r.type_error ? r.message : r.message + checker.interface_note();
  }
  v.jumps = std::move(checker.jumps);
  v.variables = std::move(checker.variables);
  v.merges = checker.merges;
  v.long_bins = std::move(checker.long_bins);
  v.statements = std::move(checker.statements);
  v.colours = std::move(checker.colours);
  v.arrays = std::move(checker.arrays);
  v.doubled_quotes = std::move(checker.doubled_quotes);
  return v;
}

// Outside strings and in front of a REM every 0x0E starts a hidden form.
std::size_t typed_offset(std::span<const unsigned char> body, std::size_t at) {
  std::size_t hidden = 0;
  bool string = false;
  for (std::size_t i = 0; i < at && i < body.size();) {
    unsigned char c = body[i];
    if (c == '"') string = !string;
    if (!string && c == tok::rem) break;
    if (!string && c == number_marker) {
      std::size_t n = at - i < static_cast<std::size_t>(hidden_size) ? at - i : hidden_size;
      hidden += n;
      i += hidden_size;
      continue;
    }
    ++i;
  }
  return at - hidden;
}

}  // namespace quorvane::check
