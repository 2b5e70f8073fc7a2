#include "unparse/list_line.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/chars.h"
#include "core/codes.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "unparse/line_walker.h"
#include "translate/encode.h"

namespace quorvane::list {

const line_facts& line_walker::run(std::span<const unsigned char> body, escape_level level, bool readable) {
  b_ = body;
  level_ = level;
  readable_ = readable;
  i_ = 0;
  text_.clear();
  view_last_ = ' ';
  view_in_name_ = false;
  str_ = com_ = deffn_ = inverse_on_ = pending_space_ = bin_pending_ = false;
  marks_.clear();
  paper_.clear();
  ink_.clear();
  inverse_.clear();
  last_number_size_ = 0;
  result_.hidden_number_differs = false;
  result_.differing_number.clear();
  result_.rounded_numbers = 0;
  result_.hidden_values = 0;
  result_.edits.clear();
  if (level_ == escape_level::all) {
    for (unsigned char c : b_) {
      char e[8];
      text_ += std::string_view(e, value_escape(c, e));
    }
  } else {
    while (i_ < b_.size()) step();
  }
  return result_;
}

// What comes in front of a piece of text that begins with first (0: an
// empty piece), and is one character when single: the space that a
// keyword waits for (consumed by the tokeniser, so a fill byte in buf),
// or a space that keeps a number from running into this piece, or one
// that the caller asks for.
void line_walker::open_piece(char first, bool single, bool gap) {
  if (pending_space_) {
    bool punct = single && takes_no_space(first);
    if (!punct) {
      push_space(bin_pending_ ? tok::bin : fill);  // the BIN token moves onto the last space that it consumed
      gap = false;
    }
    pending_space_ = bin_pending_ = false;
  }
  if (last_number_size_ && first != 0 && extends_number(last_number_, first)) gap = true;
  last_number_size_ = 0;
  if (gap) push_space(' ');
}

// Gives the colour escapes their \{n} forms, the last first, so that the
// places of the others stay where they are.
void line_walker::demote(std::vector<std::size_t>& which) {
  std::sort(which.begin(), which.end(), [&](std::size_t x, std::size_t y) { return marks_[x].at > marks_[y].at; });
  for (std::size_t k : which) {
    const colour_mark& m = marks_[k];
    text_.replace(m.at, m.length, m.demoted);
  }
}

// In buf a keyword is its token and fill bytes; BIN's token moves to
// its end.  Nothing in it continues a name.
void line_walker::put_keyword(unsigned char code) {
  std::string_view t = keyword_text(code);
  if (!pending_space_) {
    // A keyword must not touch a letter; the other spaces are for reading.
    char l = last_text_char();
    bool gap = is_letter(view_last_) || (l != 0 && !keyword_may_touch(l)) ||
               ((t[0] == '<' || t[0] == '>') && (l == '<' || l == '>' || l == '='));
    if (gap && l != 0) put_plain(' ');
  }
  open_piece(t[0], t.size() == 1, false);
  text_.append_block(t.data(), t.size());
  view_in_name_ = false;
  view_last_ = code == tok::bin ? tok::bin : fill;
  pending_space_ = true;
  bin_pending_ = code == tok::bin;
}

void line_walker::step() {
  unsigned char c = b_[i_];
  // The encoder writes a DEF FN parameter slot itself in front of every ','
  // and ')' while the DEF FN flag is set, in strings and comments too.
  if (deffn_) {
    bool slot = i_ + 7 <= b_.size() && b_[i_] == number_marker && !b_[i_ + 1] && !b_[i_ + 2] && !b_[i_ + 3] &&
                !b_[i_ + 4] && !b_[i_ + 5] && (b_[i_ + 6] == ',' || b_[i_ + 6] == ')');
    if (slot) {
      unsigned char d = b_[i_ + 6];
      put_plain(d);
      if (d == ')') deffn_ = false;
      i_ += 7;
      return;
    }
    if (c == ',' || c == ')') {  // no slot in front: keep the encoder from adding one
      put_value(c);
      ++i_;
      return;
    }
  }
  // Inside a string or a comment, a run of characters that stand for
  // themselves is copied in one go; the last byte of the body takes the
  // long way, since a space there needs an escape.
  if ((str_ || com_) && !deffn_ && !pending_space_ && !last_number_size_) {
    std::size_t j = i_;
    while (j + 1 < b_.size() && b_[j] >= ' ' && b_[j] < copyright && b_[j] != quote && b_[j] != backslash) ++j;
    if (j > i_) {
      std::string_view run(reinterpret_cast<const char*>(b_.data() + i_), j - i_);
      push(run, run);
      i_ = j;
      return;
    }
  }
  // A marker in the code part carries five bytes of data: whatever they
  // look like (a quote, a token, a colour code), they are values.
  if (c == number_marker && !str_ && !com_) {
    put_form(i_);
    i_ += std::min<std::size_t>(hidden_size, b_.size() - i_);
    return;
  }
  if (str_ && closing_quote()) return;
  if (c == quote) {
    put("\"", "\"");
    str_ = true;
    ++i_;
    return;
  }
  if ((c == ctl_ink || c == ctl_paper || c == ctl_inverse) && colour(c)) return;
  if (str_ || com_) {
    text_byte(c);
    ++i_;
  } else
    code_byte(c);
}

// At a closing quote the encoder writes PAPER 7, INK 0 and INVERSE 0 for
// the colour escapes in force.  Resets found in the body are left out of
// the listing; the escapes whose resets are missing become \{n} instead.
bool line_walker::closing_quote() {
  std::size_t j = i_;
  auto pair = [&](unsigned char code, int value) {
    if (at(j) == code && at(j + 1) == value) {
      j += 2;
      return true;
    }
    return false;
  };
  bool p = !paper_.empty() && pair(ctl_paper, 7);
  bool k = !ink_.empty() && pair(ctl_ink, 0);
  bool v = inverse_on_ && pair(ctl_inverse, 0);
  if (at(j) != quote) return false;
  std::vector<std::size_t> missing;
  if (!p) missing.insert(missing.end(), paper_.begin(), paper_.end());
  if (!k) missing.insert(missing.end(), ink_.begin(), ink_.end());
  if (inverse_on_ && !v) missing.push_back(inverse_.back());
  if (!missing.empty()) demote(missing);
  marks_.clear();
  paper_.clear();
  ink_.clear();
  inverse_.clear();
  inverse_on_ = false;
  str_ = false;
  put("\"", "\"");
  i_ = j + 1;
  return true;
}

bool line_walker::colour(unsigned char c) {
  int v = at(i_ + 1);
  char e[3] = {'\\'};
  std::string_view text;
  std::vector<std::size_t>* list = nullptr;
  if (c == ctl_paper && v >= 0 && v <= 7) {
    e[1] = static_cast<char>('0' + v);
    text = {e, 2};
    list = &paper_;
  } else if (c == ctl_ink && v >= 0 && v <= 7) {
    e[1] = '#';
    e[2] = static_cast<char>('0' + v);
    text = {e, 3};
    list = &ink_;
  } else if (c == ctl_inverse && v == (inverse_on_ ? 0 : 1)) {
    e[1] = '|';
    text = {e, 2};
    list = &inverse_;
    inverse_on_ = !inverse_on_;
  } else {
    return false;
  }
  put(text, text);
  std::string demoted;
  append_value(demoted, c);
  append_value(demoted, static_cast<unsigned char>(v));
  list->push_back(marks_.size());
  marks_.push_back({text_.size() - text.size(), text.size(), std::move(demoted)});
  i_ += 2;
  return true;
}

// Inside a string or a comment: nothing is tokenised and no number starts.
void line_walker::text_byte(unsigned char c) {
  if (c == backslash) {
    // A line ending in a backslash would continue on the next line.
    if (last())
      put_value(c);
    else
      put_escape("\\\\");
  } else if (c == ' ') {
    // A space at the end of a line is easily lost by an editor.
    if (last())
      put_value(c);
    else
      put_plain(c);
  } else if (c > ' ' && c < copyright) {
    put_plain(c);
  } else {
    special_byte(c, true);
  }
}

// ©, block graphics, UDGs and the rest of the bytes that text cannot hold.
void line_walker::special_byte(unsigned char c, bool in_text) {
  if (c == copyright) {
    put_escape("\\*");
  } else if (c >= block_graphics && c < udg_a && !(last() && lookup[c - block_graphics][1] == ' ')) {
    put_escape(std::string("\\") + lookup[c - block_graphics]);
  } else if (c >= udg_a && c <= udg_u && in_text) {
    // Not in the code part: the letter would meet the tokeniser there.
    put_escape(std::string("\\") + static_cast<char>('a' + c - udg_a));
  } else {
    put_value(c);
  }
}

void line_walker::code_byte(unsigned char c) {
  if (c >= last_token) {
    put_keyword(c);
    if (c == tok::rem) com_ = true;
    if (c == tok::def_fn) deffn_ = !deffn_;
    ++i_;
  } else if (is_digit(c) || c == '.' || c == '+' || c == '-') {
    number(c);
  } else if (is_letter(c)) {
    letters();
  } else if (c == backslash) {
    if (last())
      put_value(c);
    else
      put_escape("\\\\");
    ++i_;
  } else if (c > ' ' && c < copyright) {
    // <> >= <= are keywords even between two other characters.
    unsigned char before = view_last_;
    bool pair = (c == '>' && before == '<') || (c == '=' && (before == '<' || before == '>'));
    if (pair)
      put_value(c);
    else
      put_plain(c);
    ++i_;
  } else {
    special_byte(c, false);
    ++i_;
  }
}

void line_walker::letters() {
  std::size_t j = i_;
  std::string& run = run_;
  run.clear();
  while (j < b_.size() && is_letter(b_[j])) run += static_cast<char>(b_[j++] | 0x20);
  std::size_t escaped = run.size();  // the one letter written as a value, if any
  if (level_ == escape_level::letters)
    escaped = all_letters;
  else if (run_is_keyword(run, at(j), at(j + 1)))
    escaped = letter_to_escape(run, j);
  // A hexadecimal number can end in a letter (0x1F); the tokeniser would
  // join it to these letters (0x1F and n give FN), so a space parts them.
  bool gap = !pending_space_ && is_letter(view_last_);
  for (std::size_t start = i_; i_ < j; ++i_, gap = false) {
    if (escaped == all_letters || escaped == i_ - start)
      put_value(b_[i_]);
    else
      put_plain(b_[i_], gap);
  }
}

// Which letter of a run that spells a keyword to write as a value, so that
// neither piece around it is a keyword: the first that works, since digits
// behind the run stay part of the name only behind a plain letter.
std::size_t line_walker::letter_to_escape(const std::string& run, std::size_t end) const {
  for (std::size_t k = 0; k < run.size(); ++k) {
    std::string left = run.substr(0, k), right = run.substr(k + 1);
    if (k + 1 == run.size() && is_digit(static_cast<unsigned char>(at(end)))) break;
    if (!left.empty() && run_is_keyword(left, backslash, '{')) continue;
    if (!right.empty() && run_is_keyword(right, at(end), at(end + 1))) continue;
    return k;
  }
  return all_letters;
}

line_lister::line_lister() : walker_(std::make_unique<line_walker>()) {}
line_lister::~line_lister() = default;

const line_facts& line_lister::list(std::span<const unsigned char> body, escape_level level, bool readable) {
  return walker_->run(body, level, readable);
}

std::string_view line_lister::text() const { return walker_->text(); }

listed_line list_body(std::span<const unsigned char> body, escape_level level, bool readable) {
  line_lister lister;
  return {lister.list(body, level, readable), std::string(lister.text())};  // in this order: list, then text
}

}  // namespace quorvane::list
