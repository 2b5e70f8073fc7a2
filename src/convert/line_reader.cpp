#include "convert/line_reader.h"

#include <array>
#include <cstring>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "core/diag.h"

namespace quorvane {

std::size_t file_source::read(unsigned char* dst, std::size_t n) {
  std::size_t got = std::fread(dst, 1, n, file_);
  // A failing read (a directory, an I/O error) is no end of the listing.
  if (got == 0 && std::ferror(file_))
    fail(message_code::input_unreadable, 0, formatted("[Aborted] Couldn't read \"%s\" input file.", name_.c_str()));
  return got;
}

bool file_source::rewind() {
  if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
  std::clearerr(file_);
  return true;
}

std::size_t memory_source::read(unsigned char* dst, std::size_t n) {
  if (n > bytes_.size() - at_) n = bytes_.size() - at_;
  if (n == 0) return 0;  // an empty listing in memory may have no bytes at all to point at
  std::memcpy(dst, bytes_.data() + at_, n);
  at_ += n;
  return n;
}

bool memory_source::rewind() {
  at_ = 0;
  return true;
}

// Refills the chunk; false at the end of the input.
bool line_reader::refill() {
  pos_ = 0;
  len_ = in_.read(chunk_.data(), chunk_.size());
  return len_ != 0;
}

std::size_t line_reader::read_line(unsigned char* dst, std::size_t max) {
  std::size_t n = 0;
  while (n < max) {
    if (pos_ == len_ && !refill()) break;
    std::size_t avail = len_ - pos_;
    if (avail > max - n) avail = max - n;
    const unsigned char* from = chunk_.data() + pos_;
    const void* lf = std::memchr(from, '\n', avail);
    std::size_t take = lf ? static_cast<const unsigned char*>(lf) - from + 1 : avail;
    std::memcpy(dst + n, from, take);
    n += take;
    pos_ += take;
    if (lf) break;
  }
  dst[n] = 0;
  return n;
}

void line_reader::skip_line() {
  for (;;) {
    if (pos_ == len_ && !refill()) return;
    const unsigned char* from = chunk_.data() + pos_;
    const void* lf = std::memchr(from, '\n', len_ - pos_);
    if (lf) {
      pos_ += static_cast<const unsigned char*>(lf) - from + 1;
      return;
    }
    pos_ = len_;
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
std::size_t line_reader::skip_comment_run(std::size_t p, std::size_t& lines) const {
  const unsigned char* c = chunk_.data();
#ifdef QUORVANE_VECTOR_SCAN
  if (have_avx2) p = pass_comment_blocks(c, p, len_, lines);
#endif
  for (; p < len_; ++p)
    if (c[p] == '\n') {
      ++lines;
      if (p + 1 == len_ || c[p + 1] != '#') return p + 1;
    }
  return len_;
}

std::size_t line_reader::skip_comments() {
  std::size_t lines = 0;
  while ((pos_ < len_ || refill()) && chunk_[pos_] == '#') {
    pos_ = skip_comment_run(pos_, lines);
    if (pos_ == len_ && chunk_[len_ - 1] != '\n') {
      skip_line();  // the chunk ends inside a comment line
      ++lines;
    }
  }
  return lines;
}

bool line_reader::rewind() {
  if (!in_.rewind()) return false;
  pos_ = len_ = 0;
  return true;
}

}  // namespace quorvane
