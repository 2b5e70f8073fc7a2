/*
 * Walks the physical lines, skips those already covered by a program line, and adds tokens for the
 * others. Each such line first has its number or label definition passed over, then goes through
 * the tokeniser, whose buffer shows where keywords begin, while a scan of the original text finds
 * strings, escapes, numbers and labels. Whether a line ended in a backslash is carried to the
 * next, which then has no number of its own. One tokeniser context serves all the lines, so the
 * buffer holds only the line being scanned.
 */
#include "lsp/untranslated.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/codes.h"
#include "core/tokens.h"
#include "lsp/line_tokens.h"
#include "translate/line_stages.h"

namespace quorvane::lsp {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '_'; }

// One physical line's statements, text[from, end) of the document at
// offset base: the keywords from the tokeniser's buffer, the rest read
// as the encoder reads it.
class line_scan {
 public:
  line_scan(line_context& ctx, std::string_view line, std::size_t base, bool labels, std::vector<token>& out)
      : ctx_(ctx), line_(line), base_(base), labels_(labels), out_(out) {}

  void run(std::size_t from) {
    // A line that cannot be loaded gets no tokens from the scan; a line number found before stays.
    if (!load_line(ctx_, line_.substr(from))) return;
    std::size_t rem = tokenise_keywords(ctx_, 1);
    // The buffer counts from 1 at the character from, so with from 3 a REM at buffer position 5
    // stands at 7 in the line. The scan stops there, and the text behind REM is never read as
    // code.
    std::size_t end = rem == no_rem ? line_.size() : from + rem - 1;
    bool in_string = false;
    std::size_t string_from = 0;
    for (std::size_t p = from; p < end;) {
      char c = line_[p];
      if (c == '\\') {
        std::size_t n = escape_length(line_, p);
        // An escape cuts a string in pieces: the part before it, the escape, and the rest from
        // string_from on. The test avoids an empty piece between two escapes in a row.
        if (in_string && p > string_from) add(token_kind::string, string_from, p);
        add(token_kind::escape, p, p + n);
        p += n;
        string_from = p;
      } else if (c == '"') {
        // The closing quote belongs to the string. A doubled quote closes one string and opens the
        // next, so "a""b" gives two tokens that touch.
        if (in_string) add(token_kind::string, string_from, p + 1);
        in_string = !in_string;
        string_from = p++;
      } else if (in_string) {
        ++p;
      } else {
        p = code_part(p, from);
      }
    }
    if (in_string && string_from < end) add(token_kind::string, string_from, end);
    if (rem != no_rem) {
      // The reference add returns is used at once, since the next add may move the vector's
      // elements.
      add(token_kind::keyword, end, end + 3).code = tok::rem;
      if (end + 3 < line_.size()) add(token_kind::comment, end + 3, line_.size());
    }
  }

 private:
  token& add(token_kind kind, std::size_t from, std::size_t to) {
    return out_.emplace_back(token{base_ + from, to - from, kind});
  }

  // The tokeniser wrote a keyword's code where the keyword begins.
  unsigned char keyword_at(std::size_t p, std::size_t from) const {
    unsigned char b = ctx_.buf[p - from + 1];
    // A byte equal to the one in the line was there already and was not written by the tokeniser,
    // so it is no keyword.
    return b >= last_token && b != static_cast<unsigned char>(line_[p]) ? b : 0;
  }

  // 1e99, 2E-5: the exponent is the number's.
  std::size_t past_exponent(std::size_t q) const {
    // Returns q unchanged unless a digit follows the e and its sign. For 2E-5 with q at 1 the
    // result is 4; for 2E+ it stays 1 and the E is left to be read as a name.
    if (q >= line_.size() || (line_[q] != 'e' && line_[q] != 'E')) return q;
    std::size_t r = q + 1;
    if (r < line_.size() && (line_[r] == '+' || line_[r] == '-')) ++r;
    if (r >= line_.size() || !is_digit(line_[r])) return q;
    while (r < line_.size() && is_digit(line_[r])) ++r;
    return r;
  }

  std::size_t code_part(std::size_t p, std::size_t from) {
    char c = line_[p];
    if (unsigned char code = keyword_at(p, from)) {
      std::size_t n = keyword_length(line_, p, code);
      add(token_kind::keyword, p, p + n).code = code;
      return p + n;
    }
    bool after_name = p > from && is_name_char(line_[p - 1]);
    if (!after_name && (is_digit(c) || (c == '.' && p + 1 < line_.size() && is_digit(line_[p + 1])))) {
      std::size_t q = p;
      while (q < line_.size() && (is_digit(line_[q]) || line_[q] == '.')) ++q;
      q = past_exponent(q);
      add(token_kind::number, p, q);
      return q;
    }
    if (labels_ && c == '@') {
      std::size_t q = p + 1;
      while (q < line_.size() && is_name_char(line_[q])) ++q;
      // An '@' with no name behind it gets no token but is still stepped over, so the scan moves
      // on.
      if (q > p + 1) add(token_kind::label, p, q);
      return q;
    }
    if (is_name_char(c)) {
      // The first character is taken without a test, as code_part has already found no keyword
      // there. The run then stops where a keyword begins, even in the middle of letters.
      ++p;
      while (p < line_.size() && is_name_char(line_[p]) && !keyword_at(p, from)) ++p;
      return p;
    }
    return p + 1;
  }

  line_context& ctx_;
  std::string_view line_;
  std::size_t base_;
  bool labels_;
  std::vector<token>& out_;
};

}  // namespace

std::vector<bool> translated_lines(const analysis& a, int count) {
  // A program line may cover several physical lines: first 4 and last 6 mark 4, 5 and 6. Lines at
  // or above count are ignored.
  std::vector<bool> done(static_cast<std::size_t>(count), false);
  for (const program_line& l : a.lines)
    for (int k = l.first; k <= l.last && k < count; ++k) done[static_cast<std::size_t>(k)] = true;
  return done;
}

namespace {

// Where a line's statements begin: behind its number, or behind a label
// definition (whose token the labels give).
std::size_t statements_from(std::string_view line, bool labels, std::size_t base, std::vector<token>& out) {
  std::size_t p = 0;
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  if (labels) {
    if (p < line.size() && line[p] == '@') {
      // Without a colon this is no definition, and the scan starts at the '@' and reads it as a
      // label reference.
      std::size_t colon = line.find(':', p);
      if (colon != std::string_view::npos) return colon + 1;
    }
    return p;
  }
  std::size_t q = p;
  while (q < line.size() && is_digit(line[q])) ++q;
  // For "  10 PRINT" the number's token is at base + 2 with size 2, and the scan starts at 4.
  if (q > p) out.push_back({base + p, q - p, token_kind::line_number});
  return q;
}

}  // namespace

bool ends_continued(std::string_view line) { return !line.empty() && line.back() == '\\' && line[0] != '#'; }

void add_untranslated_line(line_context& ctx, std::string_view line, std::size_t base, bool labels,
                           bool continuation, std::vector<token>& out) {
  std::size_t from = continuation ? 0 : statements_from(line, labels, base, out);
  if (ends_continued(line)) line.remove_suffix(1);  // the backslash that joins the next line on
  // substr throws when its start lies behind the end, so from is held to the shortened line.
  line_scan(ctx, line, base, labels, out).run(std::min(from, line.size()));
}

void add_untranslated_tokens(std::string_view text, const line_index& lines, analysis& a) {
  std::vector<bool> done = translated_lines(a, lines.lines());
  std::unique_ptr<line_context> ctx;
  bool continued = false;  // the line before ended in a backslash: this one goes on with it
  for (int l = 0; l < lines.lines(); ++l) {
    std::string_view line = lines.text_of(text, l);
    bool continuation = continued;
    // Set before the skip below, so that a translated line also tells the next one whether it is
    // continued.
    continued = ends_continued(line);
    if (done[static_cast<std::size_t>(l)] || line.empty() || line[0] == '#') continue;
    if (!ctx) ctx = std::make_unique<line_context>();
    // The tokens go behind those already in a.tokens, so the vector as a whole need not be in text
    // order afterwards.
    add_untranslated_line(*ctx, line, lines.start(l), a.how.labels, continuation, a.tokens);
  }
}

}  // namespace quorvane::lsp
