/*
 * Translates the text afresh and compares bytes, ignoring the line number.
 */
#include "list/check_line.h"

#include <algorithm>

#include "quorvane/quorvane.h"

namespace quorvane::list {

bool converts_back(int, const std::string& text, std::span<const unsigned char> body) {
  translated_line t = translate_line(text);
  // Given both ends, equal also rejects differing lengths.
  return t.ok && std::equal(body.begin(), body.end(), t.body.begin(), t.body.end());
}

}  // namespace quorvane::list
