#include "lsp/line_tokens.h"

#include <algorithm>
#include <cctype>

#include "core/codes.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "renumbering/operands.h"

namespace quorvane::lsp {

namespace {

constexpr unsigned char quote = 0x22;

// Walks one body.  The encoder's state is followed as far as the tokens
// need it: inside a string, behind REM.
class body_walk {
 public:
  body_walk(const line_report& r, const offset_map& to_document, const std::vector<label_definition>& labels,
            std::vector<token>& out, std::vector<line_target>& targets)
      : r_(r),
        doc_(to_document),
        labels_(labels),
        out_(out),
        targets_(targets),
        operands_(renumber::find_operands(r.body)) {}

  void run() {
    for (std::size_t i = 0; i < r_.body.size();) i = step(i);
    if (in_string_) add(token_kind::string, string_from_, r_.text.size());
  }

 private:
  char text_at(std::size_t o) const { return o < r_.text.size() ? r_.text[o] : 0; }

  token& add(token_kind kind, std::size_t from, std::size_t to) {
    token t;
    t.kind = kind;
    t.at = doc_(from);
    t.size = doc_(to) - t.at;
    return out_.emplace_back(t);
  }

  // The body bytes from i on that came from the same place.
  std::size_t same_origin_end(std::size_t i) const {
    std::size_t j = i + 1;
    while (j < r_.body.size() && r_.origin[j] == r_.origin[i]) ++j;
    return j;
  }

  // An escape reaches as far as its syntax says, and never over the text
  // of the next body byte: braces that hold no value are no value escape,
  // and the encoder wrote the brace as it stands.
  std::size_t escape(std::size_t i) {
    std::size_t o = r_.origin[i], end = same_origin_end(i);
    std::size_t next = end < r_.body.size() ? r_.origin[end] : r_.text.size();
    std::size_t to = std::min({o + escape_length(r_.text, o), r_.text.size(), std::max(next, o + 1)});
    if (in_string_ && o > string_from_) add(token_kind::string, string_from_, o);
    token& t = add(token_kind::escape, o, to);
    t.code = r_.body[i];
    t.written = static_cast<unsigned char>(std::min<std::size_t>(end - i, t.form.size()));
    std::copy_n(r_.body.begin() + static_cast<long>(i), t.written, t.form.begin());
    string_from_ = to;
    return end;
  }

  std::size_t comment(std::size_t i) {
    std::size_t o = r_.origin[i];
    token& k = add(token_kind::keyword, o, o + keyword_length(r_.text, o, r_.body[i]));
    k.code = r_.body[i];
    std::size_t from = o + 3;
    if (from < r_.text.size()) add(token_kind::comment, from, r_.text.size());
    return r_.body.size();
  }

  std::size_t number(std::size_t m) {
    if (m + number_form_size >= r_.body.size()) return m + 1;
    // A DEF FN slot comes from the ',' or ')' behind its parameter: it has
    // no text of its own in front of it, as a number has its digits.
    if (m == 0 || r_.origin[m - 1] + 1 <= r_.origin[m]) return m + hidden_size;
    std::size_t from = r_.origin[m], to = r_.origin[m - 1] + 1;
    std::size_t first = m;  // the body index of the number's first character
    while (first > 0 && r_.origin[first - 1] >= from && r_.body[first - 1] != number_marker) --first;
    bool label = text_at(from) == '@';
    token& t = add(
        label ? token_kind::label : token_kind::number, from,
        label ? label_end(from, m + hidden_size < r_.body.size() ? r_.origin[m + hidden_size] : r_.text.size()) : to);
    std::copy_n(r_.body.begin() + static_cast<long>(m) + 1, number_form_size, t.form.begin());
    t.bin = first > 0 && r_.body[first - 1] == tok::bin;
    std::size_t after = m + hidden_size;
    if (label) {
      int value = t.form[0] == 0 && t.form[1] == 0 ? t.form[2] | t.form[3] << 8 : -1;
      targets_.push_back({t.at, t.size, value, label_index_, 0});
    } else {
      // A line number where the renumberer finds one: the digits of an
      // operand of a keyword that names a line.
      for (const renumber::operand& o : operands_)
        if (o.kind == renumber::operand_kind::number && o.digits_end == m)
          targets_.push_back({t.at, t.size, o.value, -1, o.keyword});
    }
    return after;
  }

  // The end of the label reference at text[at]: the first label, in the
  // order of definition, whose name stands behind the '@' and ends where
  // the converter's search ends a name.
  // next is where the text of the next body byte begins.
  std::size_t label_end(std::size_t at, std::size_t next) {
    std::string_view rest = r_.text.substr(at + 1);
    for (std::size_t k = 0; k < labels_.size(); ++k) {
      const std::string& name = labels_[k].name;
      if (!rest.starts_with(name)) continue;
      std::size_t end = at + 1 + name.size();
      auto c = static_cast<unsigned char>(text_at(end));
      if (end >= next || c < '!' || c > '~' || c == ':') {
        label_index_ = static_cast<int>(k);
        return end;
      }
    }
    label_index_ = -1;
    return at + 1;
  }

  std::size_t step(std::size_t i) {
    unsigned char b = r_.body[i];
    std::size_t o = r_.origin[i];
    char typed = text_at(o);
    if (typed == '\\' && b != enter) return escape(i);
    if (b == quote && typed == '"') {
      if (in_string_) add(token_kind::string, string_from_, o + 1);
      in_string_ = !in_string_;
      string_from_ = o;
      return i + 1;
    }
    if (in_string_) return typed == '@' && b >= '0' && b <= '9' ? label_in_string(i) : i + 1;
    if (b == tok::rem) return comment(i);
    if (b == number_marker) return number(i);
    if (b >= last_token && (std::isalpha(static_cast<unsigned char>(typed)) || typed == '<' || typed == '>')) {
      std::size_t at = b == tok::bin ? bin_start(o) : o;
      token& t = add(token_kind::keyword, at, at + keyword_length(r_.text, at, b));
      t.code = b;
    } else if (b == tok::bin) {
      std::size_t at = bin_start(o);
      token& t = add(token_kind::keyword, at, at + keyword_length(r_.text, at, b));
      t.code = b;
    }
    return i + 1;
  }

  // BIN's token stands where the spaces behind the keyword end, right in
  // front of its digits: the keyword is the three letters before them.
  std::size_t bin_start(std::size_t o) const {
    while (o > 0 && text_at(o) == ' ') --o;
    return o >= 2 ? o - 2 : 0;
  }

  // A label replaced inside a string: the string's token holds it, and it
  // is a target all the same, so that a rename reaches it.
  std::size_t label_in_string(std::size_t i) {
    std::size_t o = r_.origin[i], end = same_origin_end(i);
    std::size_t to = label_end(o, end < r_.body.size() ? r_.origin[end] : r_.text.size());
    int value = 0;
    for (std::size_t k = i; k < end; ++k) value = value * 10 + (r_.body[k] - '0');
    if (label_index_ >= 0) targets_.push_back({doc_(o), doc_(to) - doc_(o), value, label_index_, 0});
    return end;
  }

  const line_report& r_;
  const offset_map& doc_;
  const std::vector<label_definition>& labels_;
  std::vector<token>& out_;
  std::vector<line_target>& targets_;
  bool in_string_ = false;
  std::size_t string_from_ = 0;
  int label_index_ = -1;
  std::vector<renumber::operand> operands_;
};

}  // namespace

bool names_a_line(unsigned char code) {
  using namespace tok;
  return code == go_to || code == go_sub || code == restore || code == run || code == tok::list || code == llist ||
         code == line;
}

std::size_t escape_length(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return 1;
  unsigned char c = static_cast<unsigned char>(text[at + 1]);
  auto next_is = [&](auto test) { return at + 2 < text.size() && test(static_cast<unsigned char>(text[at + 2])); };
  if (c == ' ' || c == '\'' || c == '.' || c == ':') return std::min<std::size_t>(3, text.size() - at);
  if (c == '#') return next_is([](unsigned char d) { return d >= '0' && d <= '7'; }) ? 3 : 2;
  if (c == '{') {
    std::size_t k = 0;
    while (k < 4 && at + 2 + k < text.size() && text[at + 2 + k] != '}') ++k;
    return k < 4 && at + 2 + k < text.size() ? 3 + k : 2;
  }
  return 2;
}

std::size_t keyword_length(std::string_view text, std::size_t at, unsigned char code) {
  if (code < last_token) return 1;
  std::size_t best = 1;
  for (int alt = 0; alt < 2; ++alt) {
    std::string_view s = tokens[2 * (first_token - code) + alt];
    if (s.empty() || s.size() > text.size() - at) continue;
    bool same = std::equal(s.begin(), s.end(), text.begin() + static_cast<long>(at),
                           [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    if (same) best = std::max(best, s.size());
  }
  return best;
}

void line_tokens(const line_report& r, const offset_map& to_document, const std::vector<label_definition>& labels,
                 std::vector<token>& out, std::vector<line_target>& targets) {
  body_walk(r, to_document, labels, out, targets).run();
}

}  // namespace quorvane::lsp
