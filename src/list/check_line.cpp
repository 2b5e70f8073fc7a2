#include "list/check_line.h"

#include <algorithm>
#include <cstring>

#include "front/buffers.h"
#include "front/diag.h"
#include "translate/encode.h"
#include "translate/keywords.h"
#include "translate/tokenise.h"

namespace quorvane::list {

bool converts_back(int number, const std::string& text, std::span<const unsigned char> body) {
  std::string line = std::to_string(number) + " " + text;
  if (line.size() + 2 > buf.size()) return false;
  // The driver's layout: a space in byte 0, the line from byte 1 on.
  buf[0] = ' ';
  std::memcpy(buf.data() + 1, line.data(), line.size());
  buf[line.size() + 1] = 0;
  std::size_t start = 1;
  while (buf[start] >= '0' && buf[start] <= '9') ++start;
  while (buf[start] && std::strchr(" \t\n\v\f\r", buf[start])) ++start;
  try {
    std::size_t rem = tokenise_keywords(start);
    if (rem != no_rem) buf[rem] = tok_rem;
    std::size_t length = encode_line(start, 0);
    return length == body.size() && std::equal(body.begin(), body.end(), outbuf.begin());
  } catch (const fatal_error&) {
    return false;
  }
}

}  // namespace quorvane::list
