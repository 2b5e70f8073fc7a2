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

std::string char_value(unsigned char b) {
  // 255 read through "%d" draws the value-too-big warning; -1 gives the same
  // byte without it.
  if (b == 255) return "\\{-1}";
  return "\\{" + std::to_string(b) + "}";
}

std::string keyword_text(unsigned char code) {
  std::string s = tokens[2 * (first_token - code)];
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A position continues a name (a1, a12) when a letter stands in front of it,
// or a run of digits with a letter in front of the run.  Such digits are part
// of the name and never start a number.
bool continues_name(const std::string& view) {
  std::size_t p = view.size();
  unsigned char c = static_cast<unsigned char>(view[p - 1]);
  if (is_letter(c)) return true;
  if (!is_digit(c)) return false;
  while (p > 0 && is_digit(view[p - 1])) --p;
  return p > 0 && is_letter(static_cast<unsigned char>(view[p - 1]));
}

// Would the tokeniser take this run of letters, with the bytes behind it,
// for a keyword?  The run stands apart from other letters on its left.
bool run_is_keyword(std::string_view run, int next, int next2) {
  for (int e = 0; tokens[e]; ++e) {
    std::string_view sp = tokens[e];
    if (sp.empty()) continue;
    if (sp == run) return true;
    // chr$, close# and the like: the run and one more non-letter.
    if (sp.size() == run.size() + 1 && sp.substr(0, run.size()) == run &&
        next == static_cast<unsigned char>(sp.back()) &&
        !(next2 >= 0 && is_letter(static_cast<unsigned char>(next2))))
      return true;
  }
  // Two-word spellings completed by the keyword that follows: "go" before
  // TO reads as GO TO, "def" before FN as DEF FN.
  return (run == "go" && next == 0xCC) || (run == "def" && next == 0xA8);
}

// Can the first character of the next piece of text lengthen a number just
// written?  strtod (or the BIN reader) would then read on into it.
bool extends_number(const std::string& number, char c) {
  if (is_digit(c) || c == '.') return true;
  bool hex = number.find_first_of("xX") != std::string::npos;
  if (hex) return std::string_view("abcdefABCDEFpP").find(c) != std::string_view::npos;
  return c == 'e' || c == 'E' || ((c == 'x' || c == 'X') && (number.back() == '0' || number.back() == '1'));
}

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

struct piece {
  std::string text;
  std::string view;     // what buf holds there once the keywords are tokenised
  std::string demoted;  // a colour escape: the \{n} form that sets no flag
};

class lister {
 public:
  lister(std::span<const unsigned char> body, escape_level level, bool readable)
      : b_(body), level_(level), readable_(readable) {}

  listed_line run() {
    if (level_ == escape_level::all) {
      for (unsigned char c : b_) result_.text += char_value(c);
      return result_;
    }
    while (i_ < b_.size()) step();
    for (const piece& p : out_) result_.text += p.text;
    return result_;
  }

 private:
  std::span<const unsigned char> b_;
  escape_level level_;
  bool readable_;
  std::size_t i_ = 0;
  std::vector<piece> out_;
  std::string view_ = " ";  // the line number's space stands in front of the text
  bool str_ = false, com_ = false, deffn_ = false, inverse_on_ = false;
  std::vector<std::size_t> paper_, ink_, inverse_;  // colour escapes since the last closing quote
  bool pending_space_ = false;  // a keyword waits for the space behind it
  bool bin_pending_ = false;    // ... and that keyword is BIN
  std::string last_number_;     // the text of a number just written
  listed_line result_;

  int at(std::size_t k) const { return k < b_.size() ? b_[k] : end_of_body; }
  bool last() const { return i_ + 1 == b_.size(); }

  char last_text_char() const {
    for (auto it = out_.rbegin(); it != out_.rend(); ++it)
      if (!it->text.empty()) return it->text.back();
    return 0;
  }

  void push(std::string text, std::string view, std::string demoted = {}) {
    view_ += view;
    out_.push_back({std::move(text), std::move(view), std::move(demoted)});
  }

  // Appends a piece of text.  First comes the space that a keyword waits for
  // (consumed by the tokeniser, so a fill byte in buf), or a space that keeps
  // a number from running into this piece, or one that the caller asks for.
  void put(std::string text, std::string view, bool gap = false, std::string demoted = {}) {
    if (pending_space_) {
      bool punct = text.size() == 1 && std::string_view(":;,)*/+=<>^").find(text[0]) != std::string_view::npos;
      if (!punct) {
        if (bin_pending_) {
          // The BIN token moves onto the last space that it consumed.
          piece& kw = out_.back();
          kw.view.back() = static_cast<char>(fill);
          view_.back() = static_cast<char>(fill);
          push(" ", std::string(1, static_cast<char>(tok_bin)));
        } else {
          push(" ", std::string(1, static_cast<char>(fill)));
        }
        gap = false;
      }
      pending_space_ = bin_pending_ = false;
    }
    if (!last_number_.empty() && !text.empty() && extends_number(last_number_, text[0])) gap = true;
    last_number_.clear();
    if (gap) push(" ", " ");
    push(std::move(text), std::move(view), std::move(demoted));
  }

  void put_plain(unsigned char c) { put(std::string(1, static_cast<char>(c)), std::string(1, static_cast<char>(c))); }
  void put_escape(std::string s) { std::string v = s; put(std::move(s), std::move(v)); }
  void put_value(unsigned char c) { put_escape(char_value(c)); }

  void rebuild_view() {
    view_.assign(1, ' ');
    for (const piece& p : out_) view_ += p.view;
  }

  void demote(std::size_t k) {
    piece& p = out_[k];
    p.text = p.demoted;
    p.view = p.demoted;
    p.demoted.clear();
  }

  void put_keyword(unsigned char code) {
    std::string t = keyword_text(code);
    if (!pending_space_) {
      // A keyword must not touch a letter; the other spaces are for reading.
      char l = last_text_char();
      bool gap = is_letter(static_cast<unsigned char>(view_.back())) ||
                 (l != 0 && std::string_view(" (=+-*/<>;,").find(l) == std::string_view::npos) ||
                 ((t[0] == '<' || t[0] == '>') && l != 0 && std::string_view("<>=").find(l) != std::string_view::npos);
      if (gap && l != 0) put(" ", " ");
    }
    std::string v(t.size(), static_cast<char>(fill));
    if (code == tok_bin)
      v.back() = static_cast<char>(code);
    else
      v.front() = static_cast<char>(code);
    put(t, v);
    pending_space_ = true;
    bin_pending_ = code == tok_bin;
  }

  void step() {
    unsigned char c = b_[i_];
    // The encoder writes a DEF FN parameter slot itself in front of every ','
    // and ')' while the DEF FN flag is set, in strings and comments too.
    if (deffn_) {
      bool slot = i_ + 7 <= b_.size() && b_[i_] == number_marker && !b_[i_ + 1] && !b_[i_ + 2] &&
                  !b_[i_ + 3] && !b_[i_ + 4] && !b_[i_ + 5] && (b_[i_ + 6] == ',' || b_[i_ + 6] == ')');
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
    if (colour(c)) return;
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
    if (!p)
      for (std::size_t x : paper_) demote(x);
    if (!k)
      for (std::size_t x : ink_) demote(x);
    if (inverse_on_ && !v) demote(inverse_.back());
    if (!(p && k && (v || !inverse_on_))) rebuild_view();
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
    std::string text;
    std::vector<std::size_t>* list = nullptr;
    if (c == ctl_paper && v >= 0 && v <= 7) {
      text = std::string("\\") + static_cast<char>('0' + v);
      list = &paper_;
    } else if (c == ctl_ink && v >= 0 && v <= 7) {
      text = std::string("\\#") + static_cast<char>('0' + v);
      list = &ink_;
    } else if (c == ctl_inverse && v == (inverse_on_ ? 0 : 1)) {
      text = "\\|";
      list = &inverse_;
      inverse_on_ = !inverse_on_;
    } else {
      return false;
    }
    std::string v_text = text;
    put(text, v_text, false, char_value(c) + char_value(static_cast<unsigned char>(v)));
    list->push_back(out_.size() - 1);
    i_ += 2;
    return true;
  }

  // Inside a string or a comment: nothing is tokenised and no number starts.
  void text_byte(unsigned char c) {
    if (c == backslash) {
      // A line ending in a backslash would continue on the next line.
      put_escape(last() ? char_value(c) : "\\\\");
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
      put_escape(last() ? char_value(c) : "\\\\");
      ++i_;
    } else if (c > ' ' && c < copyright) {
      // <> >= <= are keywords even between two other characters.
      unsigned char before = static_cast<unsigned char>(view_.back());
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
    std::string run;
    while (j < b_.size() && is_letter(b_[j])) run += static_cast<char>(b_[j++] | 0x20);
    std::size_t escaped = run.size();  // the one letter written as a value, if any
    if (level_ == escape_level::letters)
      escaped = all_letters;
    else if (run_is_keyword(run, at(j), at(j + 1)))
      escaped = letter_to_escape(run, j);
    // A hexadecimal number can end in a letter (0x1F); the tokeniser would
    // join it to these letters (0x1F and n give FN), so a space parts them.
    bool gap = !pending_space_ && is_letter(static_cast<unsigned char>(view_.back()));
    for (std::size_t start = i_; i_ < j; ++i_, gap = false) {
      if (escaped == all_letters || escaped == i_ - start)
        put_value(b_[i_]);
      else
        put(std::string(1, static_cast<char>(b_[i_])), std::string(1, static_cast<char>(b_[i_])), gap);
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

  static reading read_number(const std::string& s, bool bin) {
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
    } else {
      const char* start = s.c_str();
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
  void put_kept_form(const std::string& s, std::size_t k) {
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
    bool gap_coming = pending_space_ || (!last_number_.empty() && extends_number(last_number_, static_cast<char>(c)));
    bool in_name = !gap_coming && continues_name(view_);
    if ((c == '+' || c == '-') && in_name) {  // a-1: the sign is copied, the 1 starts the number
      put_plain(c);
      ++i_;
      return;
    }
    bool bin = static_cast<unsigned char>(view_.back()) == tok_bin;
    std::size_t k = i_;
    while (k < b_.size() && k - i_ < 256 &&
           (is_digit(b_[k]) || is_letter(b_[k]) || b_[k] == '.' || b_[k] == '+' || b_[k] == '-'))
      ++k;
    bool has_form = k + 6 <= b_.size() && b_[k] == number_marker;
    std::string s(b_.begin() + static_cast<std::ptrdiff_t>(i_), b_.begin() + static_cast<std::ptrdiff_t>(k));
    bool starts = is_digit(s[0]) || (s.size() > 1 && is_digit(s[1])) ||
                  (s[0] != '.' && s.size() > 2 && s[1] == '.' && is_digit(s[2]));
    if (has_form && starts) {
      reading r = read_number(s, bin);
      if (r.taken == s.size()) {
        bool same = r.valid;
        for (int x = 0; same && x < 5; ++x) same = r.form[static_cast<std::size_t>(x)] == b_[k + 1 + static_cast<std::size_t>(x)];
        if (same) {
          put(s, s, in_name);
          last_number_ = s;
          i_ = k + 6;
          return;
        }
        if (rom_rounding(r.value, b_.subspan(k + 1, 5))) {
          ++result_.rounded_numbers;
          if (readable_) {
            result_.reformed.push_back({k + 1, r.form});
            put(s, s, in_name);
            last_number_ = s;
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
    bool fires = !in_name && (is_digit(c) || is_digit(at(i_ + 1)) ||
                              (c != '.' && at(i_ + 1) == '.' && is_digit(at(i_ + 2))));
    if (fires)
      put_value(c);
    else
      put_plain(c);
    ++i_;
  }
};

}  // namespace

// The value of a stored 5-byte form: the small-integer form (sign byte and
// 16 bits) or the floating form (exponent byte and a 32-bit mantissa whose
// top bit, always 1, carries the sign).
double form_value(std::span<const unsigned char> f) {
  if (f[0] == 0) {
    int magnitude = f[2] | f[3] << 8;
    return f[1] == 0xFF ? magnitude - 65536 : magnitude;
  }
  std::uint32_t mantissa = std::uint32_t{f[1]} << 24 | 0x80000000u | std::uint32_t{f[2]} << 16 |
                          std::uint32_t{f[3]} << 8 | f[4];
  double v = std::ldexp(static_cast<double>(mantissa), f[0] - 128 - 32);
  return f[1] & 0x80 ? -v : v;
}

listed_line list_body(std::span<const unsigned char> body, escape_level level, bool readable) {
  return lister(body, level, readable).run();
}

}  // namespace quorvane::list
