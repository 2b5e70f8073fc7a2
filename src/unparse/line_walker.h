// The walk over one line body that list_line makes: each byte written in
// the plainest text that quorvane encodes back into that byte.  To know
// which text that is, the walker follows the encoder's own state while it
// writes: the string, comment and DEF FN flags, the colour flags that
// escapes set, and what buf will hold in front of every position after
// tokenising (the "view"), which decides where the encoder sees a number
// start.  list_line.cpp walks the line; number_text.cpp holds its numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/chars.h"
#include "unparse/line_text.h"
#include "unparse/list_line.h"
#include "unparse/number_text.h"
#include "unparse/spelling.h"

namespace quorvane::list {

// A colour escape written into the text, which may have to become its
// \{n} form (that sets no flag) when its reset turns out to be missing.
struct colour_mark {
  std::size_t at, length;  // in the text
  std::string demoted;
};

// The walker keeps its buffers from one line to the next, so that listing a
// program allocates next to nothing per line.
class line_walker {
 public:
  const line_facts& run(std::span<const unsigned char> body, escape_level level, bool readable);
  std::string_view text() const { return text_.view(); }

 private:
  static constexpr int end_of_body = -1;
  static constexpr std::size_t all_letters = static_cast<std::size_t>(-1);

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

  void open_piece(char first, bool single, bool gap);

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
  void put_keyword(unsigned char code);

  // The walk (list_line.cpp).
  void step();
  bool closing_quote();
  bool colour(unsigned char c);
  void demote(std::vector<std::size_t>& which);
  void text_byte(unsigned char c);
  void special_byte(unsigned char c, bool in_text);
  void code_byte(unsigned char c);
  void letters();
  std::size_t letter_to_escape(const std::string& run, std::size_t end) const;

  // Numbers (number_text.cpp).
  void number(unsigned char c);
  bool known_number(std::string_view s, std::size_t form, bool in_name, bool bin, bool digits_only,
                    std::uint64_t digits);
  void put_readable(std::string_view s, std::size_t form, bool in_name, bool digits_only, bool value, bool bin);
  std::size_t moved_form(std::size_t end) const;
  void put_number(std::string_view s, bool gap, bool digits_only);
  void put_kept_form(std::string_view s, std::size_t k);
  void put_form(std::size_t k);
};

}  // namespace quorvane::list
