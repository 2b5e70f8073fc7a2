// The items of PRINT, LPRINT and INPUT: values, AT and TAB, colour items
// and streams, with ";", "," and "'" between them.
#include "syntax/line_checker.h"
#include "core/chars.h"
#include "core/codes.h"
#include "core/tokens.h"

namespace quorvane::check {

static bool ends_items(unsigned char c) { return c == ')' || c == enter || c == ':'; }

// A ";", "," or "'": more items may follow, or the list may end on it.
line_checker::position_item line_checker::print_position() {
  unsigned char c = get_char();
  if (c != ';' && c != ',' && c != '\'') return position_item::none;
  return ends_items(next_char()) ? position_item::end : position_item::more;
}

// Items with separators; two items need one between them.
void line_checker::print_items() {
  if (ends_items(get_char())) return;
  for (;;) {
    position_item p;
    while ((p = print_position()) == position_item::more) {
    }
    if (p == position_item::end) return;
    print_item();
    p = print_position();
    if (p != position_item::more) return;
  }
}

void line_checker::print_item() {
  unsigned char c = get_char();
  if (c == tok::at) {
    next_char();
    expect_two_numbers();
  } else if (tok::is_colour(c)) {
    std::size_t at = pos_;
    next_char();
    colour_number_of(c, at);
  } else if (c == tok::tab || c == '#') {
    next_char();
    expect_number();
  } else {
    expression();
  }
}

// INPUT's items: variables to read into, LINE and a string variable, and
// prompts: anything PRINT takes, a value only in brackets.
void line_checker::input_items() {
  for (;;) {
    position_item p;
    while ((p = print_position()) == position_item::more) {
    }
    if (p == position_item::end) return;
    unsigned char c = get_char();
    if (c == '(') {
      next_char();
      print_items();
      if (get_char() != ')') refuse_expected("\")\"");
      next_char();
    } else if (c == tok::line) {
      next_char();
      input_line_ = true;
      assigned_variable();
      input_line_ = false;
      if (numeric_) refuse("INPUT LINE needs a string variable");
    } else if (is_letter(c)) {
      assigned_variable();
    } else {
      print_item();
    }
    if (print_position() != position_item::more) return;
  }
}

}  // namespace quorvane::check
