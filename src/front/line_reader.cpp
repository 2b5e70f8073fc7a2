#include "front/line_reader.h"

#include <array>
#include <cstring>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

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

// Skipping comment lines without looking at them one by one: an LF ends a
// run of comment lines unless a '#' follows it.  The vector loop passes
// over whole blocks in which no LF ends the run, counting the LFs in them,
// and stops in front of the block where the run ends, or near the end of
// the data; the byte loop of skip_comment_run finishes from there.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUORVANE_VECTOR_SCAN 1

// Thirty-two bytes to a vector, four vectors to a block; for processors
// with AVX2.
__attribute__((target("avx2"))) static std::size_t pass_comment_blocks(const unsigned char* c, std::size_t p,
                                                                      std::size_t len, std::size_t& lines) {
  const __m256i lf = _mm256_set1_epi8('\n'), hash = _mm256_set1_epi8('#'), zero = _mm256_setzero_si256();
  auto load = [c](std::size_t at) __attribute__((target("avx2"))) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + at));
  };
  auto ends = [&](std::size_t at, __m256i is_lf) __attribute__((target("avx2"))) {
    return _mm256_andnot_si256(_mm256_cmpeq_epi8(load(at + 1), hash), is_lf);
  };
  while (p + 129 <= len) {
    __m256i counts = zero;  // LFs per lane: at most 4 a block, 63 blocks
    for (int blocks = 0; blocks < 63; ++blocks, p += 128) {
      if (p + 129 > len) break;
      __m256i l0 = _mm256_cmpeq_epi8(load(p), lf), l1 = _mm256_cmpeq_epi8(load(p + 32), lf);
      __m256i l2 = _mm256_cmpeq_epi8(load(p + 64), lf), l3 = _mm256_cmpeq_epi8(load(p + 96), lf);
      __m256i stop = _mm256_or_si256(_mm256_or_si256(ends(p, l0), ends(p + 32, l1)),
                                     _mm256_or_si256(ends(p + 64, l2), ends(p + 96, l3)));
      if (!_mm256_testz_si256(stop, stop)) {
        len = p;
        break;
      }
      counts = _mm256_sub_epi8(_mm256_sub_epi8(_mm256_sub_epi8(_mm256_sub_epi8(counts, l0), l1), l2), l3);
    }
    counts = _mm256_sad_epu8(counts, zero);
    lines += static_cast<std::size_t>(_mm256_extract_epi64(counts, 0) + _mm256_extract_epi64(counts, 1) +
                                      _mm256_extract_epi64(counts, 2) + _mm256_extract_epi64(counts, 3));
  }
  return p;
}

static const bool have_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

// Skips the run of comment lines in the chunk that begins at p, a line
// start holding '#'.  Stops behind the LF in front of the first line that
// is no comment, or at the end of the chunk; counts the LFs passed.
static std::size_t skip_comment_run(std::size_t p, std::size_t& lines) {
  const unsigned char* c = chunk.data();
#ifdef QUORVANE_VECTOR_SCAN
  if (have_avx2) p = pass_comment_blocks(c, p, chunk_len, lines);
#endif
  for (; p < chunk_len; ++p)
    if (c[p] == '\n') {
      ++lines;
      if (p + 1 == chunk_len || c[p + 1] != '#') return p + 1;
    }
  return chunk_len;
}

std::size_t reader_skip_comments() {
  std::size_t lines = 0;
  while ((chunk_pos < chunk_len || refill()) && chunk[chunk_pos] == '#') {
    chunk_pos = skip_comment_run(chunk_pos, lines);
    if (chunk_pos == chunk_len && chunk[chunk_len - 1] != '\n') {
      reader_skip_line();  // the chunk ends inside a comment line
      ++lines;
    }
  }
  return lines;
}

bool reader_rewind() {
  if (std::fseek(input, 0, SEEK_SET) != 0) return false;
  std::clearerr(input);
  chunk_pos = chunk_len = 0;
  return true;
}

}  // namespace quorvane
