// The cursor: the ROM's character address and what it steps over.
#include "syntax/line_checker.h"
#include "core/codes.h"
#include "core/keywords.h"
#include "core/tokens.h"

namespace quorvane::check {

unsigned char line_checker::at(std::size_t i) const { return i < body_.size() ? body_[i] : enter; }

std::size_t line_checker::end() const { return body_.size(); }

// A hidden number form (or a DEF FN slot) is stepped over whole, as the
// ROM's own syntax pass never sees it: it writes the form behind the digits
// only after reading them.
std::size_t line_checker::form_place(std::size_t p) const { return quorvane::form_place(body_, p); }

unsigned char line_checker::get_char() {
  while (pos_ < end() && !fetch_looks_at(body_[pos_])) pos_ += fetch_step(body_[pos_]);
  if (pos_ > end()) pos_ = end();
  return at(pos_);
}

unsigned char line_checker::next_char() {
  if (pos_ < end()) ++pos_;
  return get_char();
}

unsigned char line_checker::next_raw() {
  if (pos_ < end()) ++pos_;
  return at(pos_);
}

void line_checker::refuse(std::string message) const { throw refusal{pos_, std::move(message)}; }

void line_checker::refuse_expected(std::string_view expected) const {
  refuse("expected " + std::string(expected) + ", found " + describe(body_, pos_, machine_));
}

// Where a value or a variable was wanted and a keyword stands, the listing
// most likely meant a variable named like the keyword: typed on a Spectrum
// it stays letters, but a text listing turns the word into the token.
void line_checker::refuse_operand(std::string_view expected) const {
  std::string message = "expected " + std::string(expected) + ", found " + describe(body_, pos_, machine_);
  unsigned char c = at(pos_);
  std::string spelling = variable_spelling(c);
  if (spelling.empty()) refuse(std::move(message));
  message += "; a variable named like the keyword " + keyword_name(c) + " becomes the keyword in a listing: write it " +
             spelling + " to keep it a variable";
  throw refusal{pos_, std::move(message), false, message_code::keyword_as_variable};
}

void line_checker::refuse_type(bool wanted_number) const {
  throw refusal{pos_, wanted_number ? "expected a number, found a string" : "expected a string, found a number", true};
}

}  // namespace quorvane::check
