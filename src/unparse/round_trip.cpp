#include "unparse/round_trip.h"

#include <algorithm>

#include "core/chars.h"
#include "core/diag.h"
#include "core/limits.h"
#include "translate/line_stages.h"

namespace quorvane::list {

// The context's 54 KB are not cleared as a whole: each stage writes what it
// reads later, except the tokeniser, which reads the two line buffers a few
// bytes past the end of a line (and ignores what it finds there); those two
// start cleared.
round_trip::round_trip() : ctx_(std::make_unique_for_overwrite<line_context>()) {
  ctx_->buf.fill(0);
  ctx_->lowered.fill(0);
}
round_trip::~round_trip() = default;

bool round_trip::converts_back(std::string_view text, std::span<const unsigned char> body) {
  line_context& ctx = *ctx_;
  if (text.size() > max_line || text.find('\0') != std::string_view::npos || !load_line(ctx, text)) return false;
  std::size_t start = 1;  // white space behind the line number is no part of the text
  while (is_white(ctx.buf[start])) ++start;
  try {
    std::size_t length = translate_text(ctx, start, nullptr);
    return std::equal(body.begin(), body.end(), ctx.body.begin(), ctx.body.begin() + length);
  } catch (const fatal_error&) {
    return false;
  }
}

bool converts_back(std::string_view text, std::span<const unsigned char> body) {
  return round_trip().converts_back(text, body);
}

}  // namespace quorvane::list
