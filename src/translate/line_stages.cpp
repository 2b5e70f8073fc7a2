#include "translate/line_stages.h"

#include <algorithm>

namespace quorvane {

bool load_line(line_context& ctx, std::string_view text) {
  if (text.size() + 2 > ctx.buf.size()) return false;
  ctx.buf[0] = ' ';
  std::copy(text.begin(), text.end(), ctx.buf.begin() + 1);  // an empty text may have no address
  ctx.buf[text.size() + 1] = 0;
  return true;
}

// A label reference grew or shrank the line; the origins of the body are
// positions in the line as it is now.  Taken back past every replacement,
// the digits that replaced a reference come from its '@'.  Origins never
// decrease along the body, so one pass over both lists does it.
void origins_before_labels(line_context& ctx, std::size_t length) {
  std::size_t e = 0;
  long shift = 0;  // how far the text behind the edits before e has moved
  for (std::size_t i = 0; i < length; ++i) {
    std::size_t o = ctx.origin[i];
    while (e < ctx.edit_count && o >= ctx.edits[e].at + ctx.edits[e].digits) {
      shift += static_cast<long>(ctx.edits[e].digits) - ctx.edits[e].replaced;
      ++e;
    }
    if (e < ctx.edit_count && o >= ctx.edits[e].at) o = ctx.edits[e].at;
    ctx.origin[i] = static_cast<std::uint16_t>(static_cast<long>(o) - shift);
  }
}

}  // namespace quorvane
