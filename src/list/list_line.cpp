#include "list/list_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/chars.h"
#include "core/codes.h"
#include "core/keywords.h"
#include "translate/encode.h"
#include "translate/numbers.h"

// The lister writes each byte of a body in the plainest text that quorvane
// encodes back into that byte.  To know which text that is, it follows the
// encoder's own state while it writes: the string, comment and DEF FN flags,
// the colour flags that escapes set, and what buf will hold in front of every
// position after tokenising (the "view"), which decides where the encoder
// sees a number start.

namespace quorvane::list {
namespace {

constexpr unsigned char quote = 0x22;
constexpr unsigned char backslash = 0x5C;
constexpr int end_of_body = -1;

// The escape \{c}, written into e; returns its length.  255 read through
// "%d" draws the value-too-big warning; -1 gives the same byte without it.
std::size_t value_escape(unsigned char c, char (&e)[8]) {
  std::size_t n = 0;
  e[n++] = '\\';
  e[n++] = '{';
  if (c == 255) {
    e[n++] = '-';
    e[n++] = '1';
  } else {
    if (c >= 100) e[n++] = static_cast<char>('0' + c / 100);
    if (c >= 10) e[n++] = static_cast<char>('0' + c / 10 % 10);
    e[n++] = static_cast<char>('0' + c % 10);
  }
  e[n++] = '}';
  return n;
}

void append_value(std::string& s, unsigned char c) {
  char e[8];
  s.append(e, value_escape(c, e));
}

// The keywords' main spellings in upper case, by token code.  The
// longest, RANDOMIZE, has nine letters; each has room for sixteen, so that
// it is copied as one block of a fixed size.
constexpr std::size_t keyword_room = 16;

struct keyword_texts {
  std::array<std::array<char, keyword_room>, 256> text{};
  std::array<unsigned char, 256> size{};
};

const keyword_texts& keywords() {
  static const keyword_texts k = [] {
    keyword_texts t;
    for (int code = last_token; code <= first_token; ++code) {
      const char* s = main_spelling(code);
      std::size_t n = 0;
      for (; s[n] && n < t.text[0].size(); ++n)
        t.text[code][n] = s[n] >= 'a' && s[n] <= 'z' ? static_cast<char>(s[n] - 'a' + 'A') : s[n];
      t.size[code] = static_cast<unsigned char>(n);
    }
    return t;
  }();
  return k;
}

std::string_view keyword_text(unsigned char code) {
  const keyword_texts& k = keywords();
  return {k.text[code].data(), k.size[code]};
}

// Would the tokeniser take this run of letters, with the bytes behind it,
// for a keyword?  The run stands apart from other letters on its left.
bool run_is_keyword(std::string_view run, int next, int next2) {
  // No spelling is one letter long, nor one letter and a '$' or '#'.
  if (run.size() < 2) return false;
  for (int e = 0; tokens[e]; ++e) {
    if (tokens[e][0] != run[0]) continue;  // most spellings go at their first letter
    std::string_view sp = tokens[e];
    if (sp == run) return true;
    // chr$, close# and the like: the run and one more non-letter.
    if (sp.size() == run.size() + 1 && sp.substr(0, run.size()) == run &&
        next == static_cast<unsigned char>(sp.back()) && !(next2 >= 0 && is_letter(static_cast<unsigned char>(next2))))
      return true;
  }
  // Two-word spellings completed by the keyword that follows: "go" before
  // TO reads as GO TO, "def" before FN as DEF FN.
  return (run == "go" && next == 0xCC) || (run == "def" && next == 0xA8);
}

// Punctuation that may follow a keyword directly: no space is written
// between them for reading.
bool takes_no_space(char c) {
  switch (c) {
    case ':':
    case ';':
    case ',':
    case ')':
    case '*':
    case '/':
    case '+':
    case '=':
    case '<':
    case '>':
    case '^':
      return true;
    default:
      return false;
  }
}

// Characters that a keyword may follow without a space for reading.
bool keyword_may_touch(char c) {
  switch (c) {
    case ' ':
    case '(':
    case '=':
    case '+':
    case '-':
    case '*':
    case '/':
    case '<':
    case '>':
    case ';':
    case ',':
      return true;
    default:
      return false;
  }
}

// A number just written, as far as the next character could lengthen it.
struct number_end {
  bool hex;   // its text holds an x
  char back;  // its last character
};

// Can the first character of the next piece of text lengthen a number just
// written?  strtod (or the BIN reader) would then read on into it.
bool extends_number(number_end number, char c) {
  if (is_digit(c) || c == '.') return true;
  if (number.hex) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') || c == 'p' || c == 'P';
  return c == 'e' || c == 'E' || ((c == 'x' || c == 'X') && (number.back == '0' || number.back == '1'));
}

// The bytes that a number's text in the body can hold, as far as the
// lister reads it: digits, letters (exponents, hexadecimal), point and
// signs.
constexpr std::array<bool, 256> number_bytes = [] {
  std::array<bool, 256> a{};
  for (int c = 0; c < 256; ++c)
    a[c] = is_digit(static_cast<unsigned char>(c)) || is_letter(static_cast<unsigned char>(c)) || c == '.' ||
           c == '+' || c == '-';
  return a;
}();

// The ROM turns typed decimals into their form with its own arithmetic,
// a tenth at a time, which can miss the nearest 32-bit mantissa by a few
// units.  A form that close to the digits' value is the ROM's reading of
// them; one further off is a number hidden on purpose behind other digits.
bool rom_rounding(double typed, std::span<const unsigned char> form) {
  constexpr double tolerance = 1e-7;  // hundreds of units of the last place
  double stored = form_value(form);
  double exact = std::fabs(typed);
  return std::fabs(stored - exact) <= tolerance * exact;
}

// The text of a line as the lister writes it: a great many appends of a
// character or a few, which std::string would check and copy through a
// call each.  The storage grows as needed and is kept from line to line.
class line_text {
 public:
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char back() const { return store_[size_ - 1]; }
  std::string_view view() const { return {store_.data(), size_}; }

  line_text& operator+=(char c) {
    if (size_ == store_.size()) grow(1);
    store_[size_++] = c;
    return *this;
  }

  line_text& operator+=(std::string_view s) {
    if (s.size() > store_.size() - size_) grow(s.size());
    char* to = store_.data() + size_;
    for (char c : s) *to++ = c;
    size_ += s.size();
    return *this;
  }

  // Appends the first n characters of a block of keyword_room.
  void append_block(const char* block, std::size_t n) {
    if (keyword_room > store_.size() - size_) grow(keyword_room);
    std::memcpy(store_.data() + size_, block, keyword_room);
    size_ += n;
  }

  // Puts s in place of the length characters at at.
  void replace(std::size_t at, std::size_t length, std::string_view s) {
    std::string behind(view().substr(at + length));
    size_ = at;
    *this += s;
    *this += behind;
  }

 private:
  void grow(std::size_t more) { store_.resize(std::max(2 * store_.size(), size_ + more + 256)); }

  std::vector<char> store_;
  std::size_t size_ = 0;
};

// A colour escape written into the text, which may have to become its
// \{n} form (that sets no flag) when its reset turns out to be missing.
struct colour_mark {
  std::size_t at, length;  // in the text
  std::string demoted;
};

}  // namespace

// The lister keeps its buffers from one line to the next, so that listing a
// program allocates next to nothing per line.
class line_lister::lister {
 public:
  const line_facts& run(std::span<const unsigned char> body, escape_level level, bool readable) {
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
    result_.reformed.clear();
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

  std::string_view text() const { return text_.view(); }

 private:
  std::span<const unsigned char> b_;
  escape_level level_ = escape_level::plain;
  bool readable_ = false;
  std::size_t i_ = 0;
  // The text so far.  Beside it the lister follows what buf will hold
  // there once the keywords are tokenised (the view: a keyword's letters
  // are its token and fill bytes there), as far as the encoder looks back:
  // the last byte, and whether the view ends in a name (a letter, or a
  // letter and digits: a1, a12), whose digits never start a number.  The
  // line number's space stands in front of the text.
  line_text text_;
  unsigned char view_last_ = ' ';
  bool view_in_name_ = false;
  bool str_ = false, com_ = false, deffn_ = false, inverse_on_ = false;
  std::vector<colour_mark> marks_;                  // colour escapes since the last closing quote
  std::vector<std::size_t> paper_, ink_, inverse_;  // ... by kind, as places in marks_
  bool pending_space_ = false;                      // a keyword waits for the space behind it
  bool bin_pending_ = false;                        // ... and that keyword is BIN
  // A number just written, if last_number_size_ is not 0; the next piece
  // clears it.
  std::size_t last_number_size_ = 0;
  number_end last_number_{};
  std::string run_, number_;  // scratch: a run of letters, a number's text for strtod
  line_facts result_;

  int at(std::size_t k) const { return k < b_.size() ? b_[k] : end_of_body; }
  bool last() const { return i_ + 1 == b_.size(); }

  char last_text_char() const { return text_.empty() ? 0 : text_.back(); }
  // A number's text; digits_only says that it holds nothing else.
  void put_number(std::string_view s, bool gap, bool digits_only) {
    open_piece(s[0], s.size() == 1, gap);
    text_ += s;
    if (digits_only)  // digits leave the view's name as it was
      view_last_ = static_cast<unsigned char>(s.back());
    else
      see(s);
    last_number_size_ = s.size();
    last_number_.back = s.back();
    last_number_.hex = !digits_only && s.find_first_of("xX") != std::string_view::npos;
  }

  // The view goes on with v.  Digits keep a name going; any other
  // non-letter ends it.
  void see(std::string_view v) {
    std::size_t k = v.size();
    while (k > 0 && is_digit(static_cast<unsigned char>(v[k - 1]))) --k;
    if (k > 0) view_in_name_ = is_letter(static_cast<unsigned char>(v[k - 1]));
    view_last_ = static_cast<unsigned char>(v.back());
  }

  void push(std::string_view text, std::string_view view) {
    text_ += text;
    see(view);
  }

  // One character that stands for itself in buf.
  void push_plain(char c) {
    text_ += c;
    if (!is_digit(static_cast<unsigned char>(c))) view_in_name_ = is_letter(static_cast<unsigned char>(c));
    view_last_ = static_cast<unsigned char>(c);
  }

  // A space of the text that buf holds as the byte v (a space, a fill byte
  // or the BIN token).
  void push_space(unsigned char v) {
    text_ += ' ';
    view_in_name_ = false;
    view_last_ = v;
  }

  // What comes in front of a piece of text that begins with first (0: an
  // empty piece), and is one character when single: the space that a
  // keyword waits for (consumed by the tokeniser, so a fill byte in buf),
  // or a space that keeps a number from running into this piece, or one
  // that the caller asks for.
  void open_piece(char first, bool single, bool gap) {
    if (pending_space_) {
      bool punct = single && takes_no_space(first);
      if (!punct) {
        push_space(bin_pending_ ? tok_bin : fill);  // the BIN token moves onto the last space that it consumed
        gap = false;
      }
      pending_space_ = bin_pending_ = false;
    }
    if (last_number_size_ && first != 0 && extends_number(last_number_, first)) gap = true;
    last_number_size_ = 0;
    if (gap) push_space(' ');
  }

  // Appends a piece of text, which buf will hold as view.
  void put(std::string_view text, std::string_view view, bool gap = false) {
    open_piece(text.empty() ? 0 : text[0], text.size() == 1, gap);
    push(text, view);
  }

  void put_plain(unsigned char c, bool gap = false) {
    open_piece(static_cast<char>(c), true, gap);
    push_plain(static_cast<char>(c));
  }
  void put_escape(std::string_view s) { put(s, s); }
  void put_value(unsigned char c) {
    char e[8];
    put_escape({e, value_escape(c, e)});
  }

  // Gives the colour escapes their \{n} forms, the last first, so that the
  // places of the others stay where they are.
  void demote(std::vector<std::size_t>& which) {
    std::sort(which.begin(), which.end(), [&](std::size_t x, std::size_t y) { return marks_[x].at > marks_[y].at; });
    for (std::size_t k : which) {
      const colour_mark& m = marks_[k];
      text_.replace(m.at, m.length, m.demoted);
    }
  }

  // In buf a keyword is its token and fill bytes; BIN's token moves to
  // its end.  Nothing in it continues a name.
  void put_keyword(unsigned char code) {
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
    view_last_ = code == tok_bin ? tok_bin : fill;
    pending_space_ = true;
    bin_pending_ = code == tok_bin;
  }

  void step() {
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
      i_ += std::min<std::size_t>(6, b_.size() - i_);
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
  bool closing_quote() {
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

  bool colour(unsigned char c) {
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
  void text_byte(unsigned char c) {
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
  void special_byte(unsigned char c, bool in_text) {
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

  void code_byte(unsigned char c) {
    if (c >= last_token) {
      put_keyword(c);
      if (c == tok_rem) com_ = true;
      if (c == tok_def_fn) deffn_ = !deffn_;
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

  void letters() {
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

  static constexpr std::size_t all_letters = static_cast<std::size_t>(-1);

  // Which letter of a run that spells a keyword to write as a value, so that
  // neither piece around it is a keyword: the first that works, since digits
  // behind the run stay part of the name only behind a plain letter.
  std::size_t letter_to_escape(const std::string& run, std::size_t end) const {
    for (std::size_t k = 0; k < run.size(); ++k) {
      std::string left = run.substr(0, k), right = run.substr(k + 1);
      if (k + 1 == run.size() && is_digit(static_cast<unsigned char>(at(end)))) break;
      if (!left.empty() && run_is_keyword(left, backslash, '{')) continue;
      if (!right.empty() && run_is_keyword(right, at(end), at(end + 1))) continue;
      return k;
    }
    return all_letters;
  }

  // The marker and the five bytes of a form, as values.
  void put_form(std::size_t k) {
    for (std::size_t e = std::min(k + 6, b_.size()); k < e; ++k) put_value(b_[k]);
  }

  // How a number's text reads back: the characters taken and the 5-byte form.
  struct reading {
    std::size_t taken = 0;
    bool valid = false;  // in range, and a BIN literal that the reader accepts
    double value = 0;
    std::array<unsigned char, 5> form{};
  };

  // digits_only: s is digits alone, and digits their value if there are
  // 15 at most.
  reading read_number(std::string_view s, bool bin, bool digits_only, std::uint64_t digits) {
    reading r;
    double value = 0;
    if (bin) {
      std::uint32_t v = 0;
      std::size_t k = 0;
      if (s.size() >= 2 && (s[0] == '0' || s[0] == '1') && (s[1] == 'x' || s[1] == 'X')) {
        for (k = 2; k < s.size(); ++k) {
          const char* h = std::strchr(hexits, s[k]);
          if (!h || !s[k]) break;
          int d = static_cast<int>(h - hexits);
          v = v * 16 + static_cast<std::uint32_t>(d >= 16 ? d - 6 : d);
        }
        if (k == 2) return r;  // "bad BIN 0x... number"
      } else {
        while (k < s.size() && (s[k] == '0' || s[k] == '1')) v = v * 2 + static_cast<std::uint32_t>(s[k++] - '0');
        if (k == 0) return r;  // "bad BIN number"
      }
      r.taken = k;
      value = v;
    } else if (digits_only && s.size() <= 15) {
      // Digits alone, as most numbers are: exact in a double, no strtod needed.
      value = static_cast<double>(digits);
      r.taken = s.size();
      if (value <= 65535) {  // the small-integer form, without dbl2spec
        unsigned v = static_cast<unsigned>(value);
        r.value = value;
        r.form = {0, 0, static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8), 0};
        r.valid = true;
        return r;
      }
    } else if (std::size_t taken = read_decimal_quickly(s, value)) {
      r.taken = taken;
    } else {
      number_.assign(s);  // strtod wants the text to end with a 0 byte
      const char* start = number_.c_str();
      char* end = nullptr;
      value = std::strtod(start, &end);
      r.taken = static_cast<std::size_t>(end - start);
    }
    r.value = value;
    int exponent = 0;
    std::uint32_t mantissa = 0;
    if (!dbl2spec(value, exponent, mantissa)) return r;
    r.form = {static_cast<unsigned char>(exponent), static_cast<unsigned char>(mantissa >> 24),
              static_cast<unsigned char>(mantissa >> 16), static_cast<unsigned char>(mantissa >> 8),
              static_cast<unsigned char>(mantissa)};
    r.valid = true;
    return r;
  }

  // A number whose form its digits do not give.  The encoder sees a number
  // start only at a plain digit, or at a sign or point before one, so every
  // digit is written as a value and the rest stays as it is; the marker and
  // the form follow as values.  .5 becomes .\{53} and six values.
  void put_kept_form(std::string_view s, std::size_t k) {
    for (char ch : s) {
      unsigned char u = static_cast<unsigned char>(ch);
      if (is_digit(u) || (level_ == escape_level::letters && is_letter(u)))
        put_value(u);
      else
        put_plain(u);
    }
    put_form(k);
    i_ = k + 6;
  }

  // A digit, sign or point in the code part.  Where the encoder will see a
  // number start, the body must hold that number's form behind its text;
  // where it holds one, the encoder must see the number start.
  void number(unsigned char c) {
    bool gap_coming = pending_space_ || (last_number_size_ && extends_number(last_number_, static_cast<char>(c)));
    bool in_name = !gap_coming && view_in_name_;
    if ((c == '+' || c == '-') && in_name) {  // a-1: the sign is copied, the 1 starts the number
      put_plain(c);
      ++i_;
      return;
    }
    bool bin = view_last_ == tok_bin;
    std::size_t k = i_, limit = std::min(b_.size(), i_ + 256);
    std::uint64_t digits = 0;  // the value of the leading digits, while it is exact
    for (; k < limit && is_digit(b_[k]); ++k) digits = digits * 10 + static_cast<unsigned>(b_[k] - '0');
    bool digits_only = k == limit || !number_bytes[b_[k]];
    while (k < limit && number_bytes[b_[k]]) ++k;
    bool has_form = k + 6 <= b_.size() && b_[k] == number_marker;
    std::string_view s(reinterpret_cast<const char*>(b_.data() + i_), k - i_);
    bool starts = is_digit(s[0]) || (s.size() > 1 && is_digit(s[1])) ||
                  (s[0] != '.' && s.size() > 2 && s[1] == '.' && is_digit(s[2]));
    if (has_form && starts) {
      reading r = read_number(s, bin, digits_only, digits);
      if (r.taken == s.size()) {
        bool same = r.valid && std::memcmp(r.form.data(), &b_[k + 1], r.form.size()) == 0;
        if (same) {
          put_number(s, in_name, digits_only);
          i_ = k + 6;
          return;
        }
        if (r.valid && !bin && rom_rounding(r.value, b_.subspan(k + 1, 5))) {  // the ROM reads BIN exactly
          ++result_.rounded_numbers;
          if (readable_) {
            result_.reformed.push_back({k + 1, r.form});
            put_number(s, in_name, digits_only);
            i_ = k + 6;
            return;
          }
        } else {
          if (!result_.hidden_number_differs) result_.differing_number = s;
          result_.hidden_number_differs = true;
        }
        put_kept_form(s, k);
        return;
      }
    }
    bool fires =
        !in_name && (is_digit(c) || is_digit(at(i_ + 1)) || (c != '.' && at(i_ + 1) == '.' && is_digit(at(i_ + 2))));
    if (fires)
      put_value(c);
    else
      put_plain(c);
    ++i_;
  }
};

line_lister::line_lister() : lister_(std::make_unique<lister>()) {}
line_lister::~line_lister() = default;

const line_facts& line_lister::list(std::span<const unsigned char> body, escape_level level, bool readable) {
  return lister_->run(body, level, readable);
}

std::string_view line_lister::text() const { return lister_->text(); }

listed_line list_body(std::span<const unsigned char> body, escape_level level, bool readable) {
  line_lister lister;
  return {lister.list(body, level, readable), std::string(lister.text())};  // in this order: list, then text
}

}  // namespace quorvane::list
