#include "translate/reference_tokeniser.h"

#include <cstring>

#include "core/chars.h"
#include "core/codes.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "translate/tokenise.h"

namespace reference {

using namespace quorvane;

namespace {

unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; }

// Builds the lowercase copy of the text; the contents of strings become
// spaces, so no keyword is ever found inside one.  Returns its length.
std::size_t build_lowercase_copy(line_context& ctx, std::size_t text) {
  bool in_string = false;
  std::size_t n = 0;
  for (unsigned char c; (c = ctx.buf[text + n]) != 0; ++n) {
    if (c == '"') in_string = !in_string;  // a doubled quote flips twice
    ctx.lowered[n] = in_string && c != '"' ? ' ' : lower(c);
  }
  ctx.lowered[n] = 0;
  return n;
}

// Does the occurrence of length len at offset at stand apart from letters?
bool stands_apart(line_context& ctx, std::size_t at, std::size_t len) {
  return (at == 0 || !is_letter(ctx.lowered[at - 1])) && !is_letter(ctx.lowered[at + len]);
}

// The first REM that stands apart from letters starts the comment.  The
// comment is cut off with a 0 byte; E, M and one space behind become fill.
std::size_t cut_rem(line_context& ctx, std::size_t text, std::size_t n) {
  for (std::size_t at = 0; at + 3 <= n; ++at) {
    if (std::memcmp(&ctx.lowered[at], "rem", 3) != 0 || !stands_apart(ctx, at, 3)) continue;
    ctx.lowered[at] = ctx.buf[text + at] = 0;
    ctx.lowered[at + 1] = ctx.buf[text + at + 1] = fill;
    ctx.lowered[at + 2] = ctx.buf[text + at + 2] = fill;
    if (ctx.buf[text + at + 3] == ' ') ctx.lowered[at + 3] = ctx.buf[text + at + 3] = fill;
    return text + at;
  }
  return no_rem;
}

// Replaces the keyword of length len at offset at by code.
void replace_keyword(line_context& ctx, std::size_t text, std::size_t at, std::size_t len, unsigned char code) {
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

void replace_spelling(line_context& ctx, std::size_t text, std::size_t n, const char* spelling, unsigned char code) {
  std::size_t len = std::strlen(spelling);
  // "<>", ">=" and "<=" are operators: they may stand between two letters.
  bool is_operator = spelling[0] == '<' || spelling[1] == '=';
  for (std::size_t at = 0; at + len <= n;) {
    const void* hit = memmem(&ctx.lowered[at], n - at, spelling, len);
    if (!hit) return;
    at = static_cast<const unsigned char*>(hit) - ctx.lowered.data();
    if (is_operator || stands_apart(ctx, at, len)) replace_keyword(ctx, text, at, len, code);
    at += len;
  }
}

// Pairs in the order of the search: the table's, except that VAL$ comes
// right before VAL.  "$" is no letter, so VAL would take the first three
// letters of VAL$ if it came first.
int search_pair(int i) {
  constexpr int val = first_token - 176, val_dollar = first_token - 174;
  if (i == val) return val_dollar;
  if (i > val && i <= val_dollar) return i - 1;
  return i;
}

}  // namespace

std::size_t tokenise_keywords(line_context& ctx, std::size_t text) {
  std::size_t n = build_lowercase_copy(ctx, text);
  std::size_t rem = cut_rem(ctx, text, n);
  if (rem != no_rem) n = rem - text;  // the search ends at the comment
  for (int i = 0; i < keyword_pairs; ++i) {
    int pair = search_pair(i);
    auto code = static_cast<unsigned char>(token_code(pair));
    for (int alt = 0; alt < 2; ++alt)
      if (const char* s = tokens[2 * pair + alt]; s[0] != 0) replace_spelling(ctx, text, n, s, code);
  }
  return rem;
}

}  // namespace reference
