#include "translate/tokenise.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "front/buffers.h"
#include "translate/keywords.h"

namespace quorvane {

static unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; }

// Builds the lowercase copy of the text; the contents of strings become
// spaces, so no keyword is ever found inside one.  Returns its length.
static std::size_t build_lowercase_copy(std::size_t text) {
  bool in_string = false;
  std::size_t n = 0;
  for (unsigned char c; (c = buf[text + n]) != 0; ++n) {
    if (c == '"') in_string = !in_string;  // a doubled quote flips twice
    lcasebuf[n] = in_string && c != '"' ? ' ' : lower(c);
  }
  lcasebuf[n] = 0;
  return n;
}

// Does the occurrence of length len at offset at stand apart from letters?
static bool stands_apart(std::size_t at, std::size_t len) {
  return (at == 0 || !is_letter(lcasebuf[at - 1])) && !is_letter(lcasebuf[at + len]);
}

// The first REM that stands apart from letters starts the comment.  The
// comment is cut off with a 0 byte; E, M and one space behind become fill.
static std::size_t cut_rem(std::size_t text, std::size_t n) {
  for (std::size_t at = 0; at + 3 <= n; ++at) {
    if (std::memcmp(&lcasebuf[at], "rem", 3) != 0 || !stands_apart(at, 3)) continue;
    lcasebuf[at] = buf[text + at] = 0;
    lcasebuf[at + 1] = buf[text + at + 1] = fill;
    lcasebuf[at + 2] = buf[text + at + 2] = fill;
    if (buf[text + at + 3] == ' ') lcasebuf[at + 3] = buf[text + at + 3] = fill;
    return text + at;
  }
  return no_rem;
}

// Replaces the keyword of length len at offset at by code.
static void replace_keyword(std::size_t text, std::size_t at, std::size_t len, unsigned char code) {
  lcasebuf[at] = buf[text + at] = code;
  for (std::size_t i = 1; i < len; ++i) lcasebuf[at + i] = buf[text + at + i] = fill;
  std::size_t last = at + len - 1;
  while (buf[text + last + 1] == ' ') buf[text + ++last] = fill;  // the Spectrum lists its own spaces
  if (code == tok_bin) {
    // BIN's token stands right in front of its digits: a number directly
    // behind it is read as a binary literal.
    lcasebuf[at] = buf[text + at] = fill;
    lcasebuf[last] = buf[text + last] = code;
  }
}

// A spelling of the table in the order of the search.
struct spelling {
  const char* text;
  std::size_t len;
  unsigned char code;
  bool is_operator;  // "<>", ">=" and "<=" may stand between two letters
};

inline constexpr int max_spellings = 2 * keyword_pairs;

// The spellings in search order, and for every byte the ones that begin
// with it, so that one pass over a line tells which spellings occur in it.
struct spelling_table {
  std::array<spelling, max_spellings> in_order{};
  int count = 0;
  std::array<unsigned char, max_spellings> by_first{};  // ranks, grouped by first byte
  std::array<unsigned char, 257> first_begin{};         // group of byte c: [c], [c + 1])
  // For every first byte, bit (b & 63) is set for each second byte b that
  // follows it in a spelling: a quick test that passes over most positions.
  std::array<std::uint64_t, 256> second{};
};

// Pairs in the order of the search: the table's, except that VAL$ comes
// right before VAL.  "$" is no letter, so VAL would take the first three
// letters of VAL$ if it came first.
static int search_pair(int i) {
  constexpr int val = first_token - 176, val_dollar = first_token - 174;
  if (i == val) return val_dollar;
  if (i > val && i <= val_dollar) return i - 1;
  return i;
}

static spelling_table build_table() {
  spelling_table t;
  for (int i = 0; i < keyword_pairs; ++i) {
    int pair = search_pair(i);
    auto code = static_cast<unsigned char>(token_code(pair));
    for (int alt = 0; alt < 2; ++alt)
      if (const char* s = tokens[2 * pair + alt]; s[0] != 0)
        t.in_order[t.count++] = {s, std::strlen(s), code, s[0] == '<' || s[1] == '='};
  }
  int n = 0;
  for (int c = 0; c < 256; ++c) {
    t.first_begin[c] = static_cast<unsigned char>(n);
    for (int r = 0; r < t.count; ++r)
      if (const char* text = t.in_order[r].text; static_cast<unsigned char>(text[0]) == c) {
        t.by_first[n++] = static_cast<unsigned char>(r);
        t.second[c] |= std::uint64_t{1} << (text[1] & 63);
      }
  }
  t.first_begin[256] = static_cast<unsigned char>(n);
  return t;
}

static const spelling_table& table() {
  static const spelling_table t = build_table();
  return t;
}

// Do the bytes at p, whose first one is known to match, spell s?  The
// spellings are short; a loop beats a call to memcmp.
static bool same_tail(const unsigned char* p, const spelling& s) {
  for (std::size_t i = 1; i < s.len; ++i)
    if (p[i] != static_cast<unsigned char>(s.text[i])) return false;
  return true;
}

// Which spellings occur in the first n bytes of the copy (a bit set over
// their ranks), and where each first occurs.
struct occurrences {
  std::array<std::uint64_t, (max_spellings + 63) / 64> found{};
  std::array<std::uint16_t, max_spellings> first;  // valid where found
};

static void find_occurrences(const spelling_table& t, std::size_t n, occurrences& o) {
  for (std::size_t at = 0; at < n; ++at) {
    unsigned char c = lcasebuf[at];
    if ((t.second[c] >> (lcasebuf[at + 1] & 63) & 1) == 0) continue;  // lcasebuf[n] is the 0 byte
    for (int i = t.first_begin[c], end = t.first_begin[c + 1]; i < end; ++i) {
      int r = t.by_first[i];
      const spelling& s = t.in_order[r];
      if (at + s.len > n || !same_tail(&lcasebuf[at], s)) continue;
      std::uint64_t bit = std::uint64_t{1} << (r % 64);
      if ((o.found[r / 64] & bit) == 0) o.first[r] = static_cast<std::uint16_t>(at);
      o.found[r / 64] |= bit;
    }
  }
}

// The first occurrence of s in the copy at or behind from that ends within
// the first n bytes, or n when there is none.
static std::size_t find_spelling(const spelling& s, std::size_t from, std::size_t n) {
  const auto c = static_cast<unsigned char>(s.text[0]);
  while (from + s.len <= n) {
    const void* hit = std::memchr(&lcasebuf[from], c, n - s.len + 1 - from);
    if (!hit) break;
    from = static_cast<const unsigned char*>(hit) - lcasebuf.data();
    if (same_tail(&lcasebuf[from], s)) return from;
    ++from;
  }
  return n;
}

// Every occurrence of one spelling, left to right, none before from.
static void replace_spelling(std::size_t text, std::size_t n, const spelling& s, std::size_t from) {
  for (std::size_t at = find_spelling(s, from, n); at < n; at = find_spelling(s, at + s.len, n))
    if (s.is_operator || stands_apart(at, s.len)) replace_keyword(text, at, s.len, s.code);
}

std::size_t tokenise_keywords(std::size_t text) {
  const spelling_table& t = table();
  std::size_t n = build_lowercase_copy(text);
  std::size_t rem = cut_rem(text, n);
  if (rem != no_rem) n = rem - text;  // the search ends at the comment
  // The spellings are searched one after the other, in search order, each
  // over the whole statement part.  A replacement writes only token codes
  // and fill bytes, which no spelling contains, so it never makes a
  // spelling occur where it did not occur before: a spelling missing from
  // the copy as it was built needs no search, and one that is there needs
  // none in front of its first occurrence.
  occurrences o;
  find_occurrences(t, n, o);
  for (int w = 0; w < static_cast<int>(o.found.size()); ++w)
    for (std::uint64_t bits = o.found[w]; bits != 0; bits &= bits - 1) {
      int r = 64 * w + std::countr_zero(bits);
      replace_spelling(text, n, t.in_order[r], o.first[r]);
    }
  return rem;
}

}  // namespace quorvane
