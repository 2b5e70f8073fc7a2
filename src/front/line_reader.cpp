#include "front/line_reader.h"

#include <array>
#include <cstring>

#include "front/diag.h"
#include "front/settings.h"

namespace quorvane {

static std::FILE* input;
static std::array<unsigned char, 1 << 16> chunk;
static std::size_t chunk_pos, chunk_len;

void reader_open(std::FILE* f) {
  input = f;
  chunk_pos = chunk_len = 0;
}

// Refills the chunk; false at the end of the input.  A failing read (a
// directory, an I/O error) must not pass for the end of the listing.
static bool refill() {
  chunk_pos = 0;
  chunk_len = std::fread(chunk.data(), 1, chunk.size(), input);
  if (chunk_len == 0 && std::ferror(input))
    fatal("[Aborted] Couldn't read \"%s\" input file.\n", infile.c_str());
  return chunk_len != 0;
}

std::size_t reader_line(unsigned char* dst, std::size_t max) {
  std::size_t n = 0;
  while (n < max) {
    if (chunk_pos == chunk_len && !refill()) break;
    std::size_t avail = chunk_len - chunk_pos;
    if (avail > max - n) avail = max - n;
    const unsigned char* from = chunk.data() + chunk_pos;
    const void* lf = std::memchr(from, '\n', avail);
    std::size_t take = lf ? static_cast<const unsigned char*>(lf) - from + 1 : avail;
    std::memcpy(dst + n, from, take);
    n += take;
    chunk_pos += take;
    if (lf) break;
  }
  dst[n] = 0;
  return n;
}

void reader_skip_line() {
  for (;;) {
    if (chunk_pos == chunk_len && !refill()) return;
    const unsigned char* from = chunk.data() + chunk_pos;
    const void* lf = std::memchr(from, '\n', chunk_len - chunk_pos);
    if (lf) {
      chunk_pos += static_cast<const unsigned char*>(lf) - from + 1;
      return;
    }
    chunk_pos = chunk_len;
  }
}

bool reader_rewind() {
  if (std::fseek(input, 0, SEEK_SET) != 0) return false;
  std::clearerr(input);
  chunk_pos = chunk_len = 0;
  return true;
}

}  // namespace quorvane
