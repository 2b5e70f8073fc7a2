#include "translate/tokenise.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/chars.h"
#include "core/codes.h"
#include "core/keywords.h"
#include "core/tokens.h"

namespace quorvane {

static unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; }

// Builds the lowercase copy of the text; the contents of strings become
// spaces, so no keyword is ever found inside one.  The quotes themselves
// stay, and a doubled quote ends a string and opens the next one at once.
// Returns its length.
static std::size_t build_lowercase_copy(line_context& ctx, std::size_t text) {
  const unsigned char* from = &ctx.buf[text];
  const std::size_t n = std::strlen(reinterpret_cast<const char*>(from));
  bool in_string = false;
  for (std::size_t at = 0; at < n;) {
    const void* quote = std::memchr(from + at, '"', n - at);
    std::size_t end = quote ? static_cast<const unsigned char*>(quote) - from : n;
    if (in_string)
      std::memset(&ctx.lowered[at], ' ', end - at);
    else
      for (std::size_t i = at; i < end; ++i) ctx.lowered[i] = lower(from[i]);
    if (!quote) break;
    ctx.lowered[end] = '"';
    in_string = !in_string;
    at = end + 1;
  }
  ctx.lowered[n] = 0;
  return n;
}

// Does the occurrence of length len at offset at stand apart from letters?
static bool stands_apart(const line_context& ctx, std::size_t at, std::size_t len) {
  return (at == 0 || !is_letter(ctx.lowered[at - 1])) && !is_letter(ctx.lowered[at + len]);
}

// The first REM that stands apart from letters starts the comment.  The
// comment is cut off with a 0 byte; E, M and one space behind become fill.
static std::size_t cut_rem(line_context& ctx, std::size_t text, std::size_t n) {
  for (std::size_t at = 0; at + 3 <= n; ++at) {
    const void* r = std::memchr(&ctx.lowered[at], 'r', n - 2 - at);
    if (!r) break;
    at = static_cast<const unsigned char*>(r) - ctx.lowered.data();
    if (ctx.lowered[at + 1] != 'e' || ctx.lowered[at + 2] != 'm' || !stands_apart(ctx, at, 3)) continue;
    ctx.lowered[at] = ctx.buf[text + at] = 0;
    ctx.lowered[at + 1] = ctx.buf[text + at + 1] = fill;
    ctx.lowered[at + 2] = ctx.buf[text + at + 2] = fill;
    if (ctx.buf[text + at + 3] == ' ') ctx.lowered[at + 3] = ctx.buf[text + at + 3] = fill;
    return text + at;
  }
  return no_rem;
}

// Replaces the keyword of length len at offset at by code.
static void replace_keyword(line_context& ctx, std::size_t text, std::size_t at, std::size_t len, unsigned char code) {
  ctx.lowered[at] = ctx.buf[text + at] = code;
  for (std::size_t i = 1; i < len; ++i) ctx.lowered[at + i] = ctx.buf[text + at + i] = fill;
  std::size_t last = at + len - 1;
  while (ctx.buf[text + last + 1] == ' ') ctx.buf[text + ++last] = fill;  // the Spectrum lists its own spaces
  if (code == tok::bin) {
    // BIN's token stands right in front of its digits: a number directly
    // behind it is read as a binary literal.
    ctx.lowered[at] = ctx.buf[text + at] = fill;
    ctx.lowered[last] = ctx.buf[text + last] = code;
  }
}

// A spelling of the table in the order of the search.  Its first eight
// bytes are also kept as a word and a mask, so that one comparison of
// eight bytes of the copy tells whether it stands there.
struct spelling {
  const char* text;
  std::size_t len;
  unsigned char code;
  bool is_operator;  // "<>", ">=" and "<=" may stand between two letters
  std::uint64_t head = 0, mask = 0;
};

constexpr std::size_t word_bytes = sizeof(std::uint64_t);

// The spellings in search order, grouped by their first two bytes, so that
// one pass over a line finds every occurrence of every spelling.  A byte
// that begins a spelling or stands second in one has a class from 1 up;
// every other byte has class 0.
struct spelling_table {
  std::array<spelling, max_spellings> in_order{};
  int count = 0;
  std::array<unsigned char, 256> cls{};
  std::array<bool, 256> begins{};                       // the bytes that begin a spelling
  std::array<unsigned char, max_spellings> by_pair{};   // ranks, grouped by the classes of two bytes
  std::array<unsigned char, 32 * 32 + 1> pair_begin{};  // group g: [g], [g + 1])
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

static int pair_group(const spelling_table& t, unsigned char a, unsigned char b) { return 32 * t.cls[a] + t.cls[b]; }

static spelling_table build_table() {
  spelling_table t;
  int classes = 0;
  for (int i = 0; i < keyword_pairs; ++i) {
    int pair = search_pair(i);
    auto code = static_cast<unsigned char>(token_code(pair));
    for (int alt = 0; alt < 2; ++alt)
      if (const char* s = tokens[2 * pair + alt]; s[0] != 0) {
        spelling& sp = t.in_order[t.count++];
        sp = {s, std::strlen(s), code, s[0] == '<' || s[1] == '='};
        std::size_t head = sp.len < word_bytes ? sp.len : word_bytes;
        std::memcpy(&sp.head, s, head);
        std::memset(&sp.mask, 0xFF, head);
        t.begins[static_cast<unsigned char>(s[0])] = true;
        for (int k = 0; k < 2; ++k)
          if (auto& c = t.cls[static_cast<unsigned char>(s[k])]; c == 0) c = static_cast<unsigned char>(++classes);
      }
  }
  // The groups in order, each holding its ranks in search order.
  std::array<int, 32 * 32 + 1> fill_at{};
  for (int r = 0; r < t.count; ++r) ++fill_at[pair_group(t, t.in_order[r].text[0], t.in_order[r].text[1]) + 1];
  for (int g = 0; g < 32 * 32; ++g) fill_at[g + 1] += fill_at[g];
  for (int g = 0; g <= 32 * 32; ++g) t.pair_begin[g] = static_cast<unsigned char>(fill_at[g]);
  for (int r = 0; r < t.count; ++r)
    t.by_pair[fill_at[pair_group(t, t.in_order[r].text[0], t.in_order[r].text[1])]++] = static_cast<unsigned char>(r);
  // How many spellings can occur at one position: those that are prefixes
  // of one spelling, all in its group.
  std::size_t chain = 0;
  for (int g = 0; g < 32 * 32; ++g)
    for (int i = t.pair_begin[g]; i < t.pair_begin[g + 1]; ++i) {
      const spelling& s = t.in_order[t.by_pair[i]];
      std::size_t prefixes = 0;
      for (int j = t.pair_begin[g]; j < t.pair_begin[g + 1]; ++j) {
        const spelling& q = t.in_order[t.by_pair[j]];
        prefixes += q.len <= s.len && std::memcmp(q.text, s.text, q.len) == 0;
      }
      if (prefixes > chain) chain = prefixes;
    }
  // Where a spelling could occur again inside its own occurrence, a letter
  // stands in front of the second one (RESTORE: the R of RE, ERASE: the
  // S of E), and every spelling that begins with a letter is tested for
  // its word boundaries; find_occurrences relies on both.
  bool self_overlap_behind_letter = true;
  for (int r = 0; r < t.count; ++r) {
    const spelling& s = t.in_order[r];
    if (s.is_operator && is_letter(s.text[0])) self_overlap_behind_letter = false;
    for (std::size_t k = 1; k < s.len; ++k)
      if (std::memcmp(s.text + s.len - k, s.text, k) == 0 && !is_letter(s.text[s.len - k - 1]))
        self_overlap_behind_letter = false;
  }
  // The keyword table is constant; these hold for it or nothing works.
  if (classes >= 32 || chain > max_chain || !self_overlap_behind_letter) std::abort();
  return t;
}

static const spelling_table& table() {
  static const spelling_table t = build_table();
  return t;
}

// Does the copy spell s at offset at?  Eight bytes are compared at once,
// as far as the copy has eight; no spelling holds a 0 byte, so none is
// found across the 0 byte that ends the copy, and whatever stands behind
// that byte never matters.
static bool spelled_at(const line_context& ctx, std::size_t at, const spelling& s) {
  const unsigned char* p = &ctx.lowered[at];
  if (at + word_bytes > ctx.lowered.size()) {
    for (std::size_t i = 0; i < s.len; ++i)
      if (p[i] != static_cast<unsigned char>(s.text[i])) return false;
    return true;
  }
  std::uint64_t word;
  std::memcpy(&word, p, word_bytes);
  if ((word & s.mask) != s.head) return false;
  for (std::size_t i = word_bytes; i < s.len; ++i)  // RANDOMIZE and RANDOMISE have nine letters
    if (p[i] != static_cast<unsigned char>(s.text[i])) return false;
  return true;
}

// Lists the occurrences of the spellings of group g at offset at.
static void note_occurrences(line_context& ctx, const spelling_table& t, std::size_t at, int g) {
  for (int i = t.pair_begin[g], end = t.pair_begin[g + 1]; i < end; ++i) {
    int r = t.by_pair[i];
    if (!spelled_at(ctx, at, t.in_order[r])) continue;
    auto k = static_cast<std::uint16_t>(ctx.occ.count++);
    ctx.occ.at[k] = static_cast<std::uint16_t>(at);
    std::uint64_t bit = std::uint64_t{1} << (r % 64);
    if (ctx.occ.found[r / 64] & bit)
      ctx.occ.next[ctx.occ.tail[r]] = k;
    else
      ctx.occ.head[r] = k;
    ctx.occ.tail[r] = k;
    ctx.occ.next[k] = 0xFFFF;
    ctx.occ.found[r / 64] |= bit;
  }
}

// The copy ends with a 0 byte at n, which is no letter and begins no
// spelling.
static void find_occurrences(line_context& ctx, const spelling_table& t, std::size_t n) {
  ctx.occ.found = {};
  ctx.occ.count = 0;
  const unsigned char* lc = ctx.lowered.data();
  for (std::size_t at = 0; at < n;) {
    if (t.begins[lc[at]]) note_occurrences(ctx, t, at, pair_group(t, lc[at], lc[at + 1]));
    // Only the first letter of a word can begin a keyword that is ever
    // accepted, so the rest of the word is passed over.  Inside a word,
    // the letter in front of an occurrence would have to become a code or
    // fill byte first, as the last letter of an accepted keyword; but that
    // keyword would have had a letter behind it, the occurrence's own first
    // letter, so it was never accepted either.  (Skipping such an
    // occurrence also leaves the search of its own spelling unchanged,
    // since no spelling overlaps itself behind a byte that is no letter;
    // build_table checks that.)
    if (is_letter(lc[at++]))
      while (is_letter(lc[at])) ++at;
  }
}

// Does the copy still hold s at p, or has an earlier replacement taken part
// of it?
static bool still_there(const line_context& ctx, std::size_t p, const spelling& s) { return spelled_at(ctx, p, s); }

// What the plain search does for one spelling: find its first occurrence,
// replace it if it stands apart, go on behind it.  Walking the list of the
// occurrences it had when the copy was built, passing over those that were
// taken since, finds the same ones in the same order.
static void replace_spelling(line_context& ctx, std::size_t text, const spelling& s, int r) {
  std::size_t from = 0;
  for (std::uint16_t k = ctx.occ.head[r]; k != 0xFFFF; k = ctx.occ.next[k]) {
    std::size_t at = ctx.occ.at[k];
    if (at < from || !still_there(ctx, at, s)) continue;
    if (s.is_operator || stands_apart(ctx, at, s.len)) replace_keyword(ctx, text, at, s.len, s.code);
    from = at + s.len;
  }
}

std::size_t tokenise_keywords(line_context& ctx, std::size_t text) {
  const spelling_table& t = table();
  std::size_t n = build_lowercase_copy(ctx, text);
  std::size_t rem = cut_rem(ctx, text, n);
  if (rem != no_rem) n = rem - text;  // the search ends at the comment
  // The spellings are searched one after the other, in search order, each
  // over the whole statement part, and only the ones that occur.
  find_occurrences(ctx, t, n);
  for (int w = 0; w < static_cast<int>(ctx.occ.found.size()); ++w)
    for (std::uint64_t bits = ctx.occ.found[w]; bits != 0; bits &= bits - 1) {
      int r = 64 * w + std::countr_zero(bits);
      replace_spelling(ctx, text, t.in_order[r], r);
    }
  return rem;
}

}  // namespace quorvane
