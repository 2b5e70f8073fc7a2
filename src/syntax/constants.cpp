#include "syntax/constants.h"

#include <cmath>
#include <limits>

#include "core/codes.h"
#include "core/tokens.h"
#include "translate/numbers.h"

namespace quorvane::check {

std::optional<constant> constant_of(std::span<const unsigned char> body, operand o) {
  std::size_t p = o.from, to = std::min(o.to, body.size());
  while (p < to && !fetch_looks_at(body[p])) p += fetch_step(body[p]);
  if (p >= to) return std::nullopt;
  constant c;
  c.at = p;
  if (body[p] == tok::bin) c.digits = "BIN ", ++p;
  if (p >= to || !((body[p] >= '0' && body[p] <= '9') || body[p] == '.')) return std::nullopt;
  // The digits, and quorvane's own notations (0x1F, 1e-400), up to the form.
  for (; p < to && body[p] != number_marker; ++p) {
    if (body[p] == ':' || body[p] == ')' || body[p] == ',' || body[p] == ';' || body[p] >= 0x80) return std::nullopt;
    if (fetch_looks_at(body[p])) c.digits += static_cast<char>(body[p]);
  }
  if (p + hidden_size > to) return std::nullopt;
  c.value = form_value(body.subspan(p + 1, number_form_size));
  for (p += hidden_size; p < to; p += fetch_step(body[p]))
    if (fetch_looks_at(body[p])) return std::nullopt;
  return c;
}

// A number past the range of a long (1E30) stays past every range a check
// asks about, instead of a conversion the language leaves undefined.
long whole_number(double value) {
  double rounded = std::floor(value + 0.5);
  if (!(rounded > -1e18)) return std::numeric_limits<long>::min();
  if (rounded > 1e18) return std::numeric_limits<long>::max();
  return static_cast<long>(rounded);
}

}  // namespace quorvane::check
