// The commands that check the rest of their statement themselves and the
// jumps to constant lines: DEF FN, DIM, LIST and LLIST, PLAY of the 128K.
#include "syntax/line_checker.h"
#include "core/chars.h"
#include "core/codes.h"
#include "core/tokens.h"

namespace quorvane::check {

namespace {

bool jumps_to_a_line(unsigned char c) {
  return c == tok::go_to || c == tok::go_sub || c == tok::run || c == tok::restore || c == tok::list || c == tok::llist;
}

}  // namespace

// DEF FN: a one-letter name ($ for a string function), the parameters in
// brackets, each a letter or a letter and $, "=" and the expression, whose
// type must be the function's.  Behind each parameter the stored line
// holds a slot for its value, which the cursor steps over.
void line_checker::def_fn() {
  numeric_ = true;
  unsigned char c = get_char();
  if (!is_letter(c)) refuse_operand("the one-letter name of the function");
  std::size_t scope = pos_;
  variable_use function{std::string(1, static_cast<char>(c | 0x20)), pos_, true, variable_role::def_fn, pos_ + 1};
  c = next_char();
  if (c == '$') {
    numeric_ = false;
    function.name += '$';
    function.end = pos_ + 1;
    c = next_char();
  }
  variables.push_back(std::move(function));
  if (c != '(') refuse_expected("\"(\"");
  c = next_char();
  std::vector<std::string> params;
  if (c != ')')
    for (;;) {
      if (!is_letter(c)) refuse_operand("a parameter: one letter, or a letter and $");
      std::size_t at = pos_, end = pos_ + 1;
      std::string name(1, static_cast<char>(c | 0x20));
      c = next_char();
      if (c == '$') {
        name += '$';
        end = pos_ + 1;
        c = next_char();
      }
      // Its value comes from the call.
      variables.push_back({name, at, true, variable_role::parameter, end, scope});
      params.push_back(std::move(name));
      if (c != ',') break;
      c = next_char();
    }
  if (c != ')') refuse_expected("\",\" or \")\"");
  if (next_char() != '=') refuse_expected("\"=\"");
  next_char();
  bool wanted = numeric_;
  // The names of the parameters in the expression are the parameters: the
  // ROM looks them up in the DEF FN statement first while FN runs.
  fn_scope_ = scope;
  fn_params_ = std::move(params);
  expression();
  fn_scope_ = variable_use::no_scope;
  fn_params_.clear();
  if (numeric_ != wanted) refuse_type(wanted);
}

// DIM: an array name and its sizes.
void line_checker::dim_command() {
  variable v = variable_name();
  if (!v.array) refuse("DIM needs an array name: a letter, or a letter and $, then \"(\"");
  note_variable(v, true);
  std::size_t made = variables.size() - 1;
  note_array(v, array_use::kind::dim);  // the sizes; a string array's last one is no slice here
  variables[made].bounds_end = last_close_ + 1;
}

// LIST and LLIST: maybe a line number; or a stream, and then a line
// number only behind ";" or ",".
void line_checker::list_command() {
  bool stream = get_char() == '#';
  if (stream) {
    next_char();
    expect_number();
    unsigned char c = get_char();
    if (c != ';' && c != ',') return;
    next_char();
  }
  std::size_t from = pos_;
  if (stream)
    expect_number();
  else
    optional_number();
  note_jump(command_, from);
}

// PLAY of the 128K: one to eight strings, one for each sound channel.
void line_checker::play_command() {
  expect_string();
  for (int strings = 1; get_char() == ','; ++strings) {
    if (strings == 8) refuse("too many strings for PLAY: it takes at most 8");
    next_char();
    expect_string();
  }
  statement_end();
}

// A jump to a line given as a plain number: its digits, the hidden form of
// a whole number where the ROM puts it, and nothing else up to the cursor.
void line_checker::note_jump(unsigned char command, std::size_t from) {
  if (!jumps_to_a_line(command)) return;
  std::size_t p = from;
  while (p < end() && is_digit(body_[p])) ++p;
  if (p == from) return;
  p = form_place(p);
  if (p + hidden_size > end() || body_[p] != number_marker) return;
  std::size_t behind = p + hidden_size;
  while (behind < end() && body_[behind] <= ' ' && body_[behind] != enter) ++behind;
  if (behind != pos_) return;
  const unsigned char* form = &body_[p + 1];
  if (form[0] != 0 || form[1] != 0 || form[4] != 0) return;  // no small whole number
  jumps.push_back({from, command, form[2] + 256 * form[3]});
}

}  // namespace quorvane::check
