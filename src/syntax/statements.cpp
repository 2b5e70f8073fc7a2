// The statements: the ROM's syntax table, its command classes and the
// commands that check the rest of their statement themselves.
#include <algorithm>
#include <array>

#include "syntax/line_checker.h"
#include "core/chars.h"
#include "core/codes.h"
#include "core/keywords.h"
#include "core/tokens.h"

namespace quorvane::check {

namespace {

// The command classes of the syntax table, in the ROM's order (its classes
// 00 to 0B): below ' ', so that a separator is told from a class.
enum : unsigned char {
  nothing_more,              // 00: no operands
  variable_to_assign,        // 01: a variable to assign to
  value_to_assign,           // 02: an expression of the variable's type
  number_or_none,            // 03: an optional number
  loop_letter,               // 04: a single-letter numeric variable
  own_check,                 // 05: the command checks the rest itself
  number_value,              // 06: a number
  colour_number,             // 07: a colour number
  two_numbers,               // 08: two numbers
  colours_then_two_numbers,  // 09: colour items, then two numbers
  string_value,              // 0A: a string
  tape_operands,             // 0B: a tape command
};

// A command's entry: classes, and separators (the characters and tokens
// from 0x20 up) that must stand between them.
struct syntax_entry {
  unsigned char command;
  unsigned char count;
  std::array<unsigned char, 6> params;
};

// ORDER COMMANDS: one entry per command, from DEF FN (0xCE) to COPY (0xFF).
constexpr syntax_entry syntax_table[] = {
    {tok::def_fn, 1, {own_check}},
    {tok::cat, 1, {nothing_more}},
    {tok::format, 2, {string_value, nothing_more}},
    {tok::move, 4, {string_value, ',', string_value, nothing_more}},
    {tok::erase, 2, {string_value, nothing_more}},
    {tok::open, 4, {number_value, ',', string_value, nothing_more}},
    {tok::close, 2, {number_value, nothing_more}},
    {tok::merge, 1, {tape_operands}},
    {tok::verify, 1, {tape_operands}},
    {tok::beep, 2, {two_numbers, nothing_more}},
    {tok::circle, 2, {colours_then_two_numbers, own_check}},
    {tok::ink, 1, {colour_number}},
    {tok::paper, 1, {colour_number}},
    {tok::flash, 1, {colour_number}},
    {tok::bright, 1, {colour_number}},
    {tok::inverse, 1, {colour_number}},
    {tok::over, 1, {colour_number}},
    {tok::out, 2, {two_numbers, nothing_more}},
    {tok::lprint, 1, {own_check}},
    {tok::llist, 1, {own_check}},
    {tok::stop, 1, {nothing_more}},
    {tok::read, 1, {own_check}},
    {tok::data, 1, {own_check}},
    {tok::restore, 1, {number_or_none}},
    {tok::new_, 1, {nothing_more}},
    {tok::border, 2, {number_value, nothing_more}},
    {tok::continue_, 1, {nothing_more}},
    {tok::dim, 1, {own_check}},
    {tok::rem, 1, {own_check}},
    {tok::for_, 6, {loop_letter, '=', number_value, tok::to, number_value, own_check}},
    {tok::go_to, 2, {number_value, nothing_more}},
    {tok::go_sub, 2, {number_value, nothing_more}},
    {tok::input, 1, {own_check}},
    {tok::load, 1, {tape_operands}},
    {tok::list, 1, {own_check}},
    {tok::let, 3, {variable_to_assign, '=', value_to_assign}},
    {tok::pause, 2, {number_value, nothing_more}},
    {tok::next, 2, {loop_letter, nothing_more}},
    {tok::poke, 2, {two_numbers, nothing_more}},
    {tok::print, 1, {own_check}},
    {tok::plot, 2, {colours_then_two_numbers, nothing_more}},
    {tok::run, 1, {number_or_none}},
    {tok::save, 1, {tape_operands}},
    {tok::randomize, 1, {number_or_none}},
    {tok::if_, 3, {number_value, tok::then, own_check}},
    {tok::cls, 1, {nothing_more}},
    {tok::draw, 2, {colours_then_two_numbers, own_check}},
    {tok::clear, 1, {number_or_none}},
    {tok::return_, 1, {nothing_more}},
    {tok::copy, 1, {nothing_more}},
};

constexpr bool table_in_order() {
  for (std::size_t i = 0; i < std::size(syntax_table); ++i)
    if (syntax_table[i].command != tok::def_fn + i) return false;
  return std::size(syntax_table) == 0x100 - tok::def_fn;
}
static_assert(table_in_order(), "ORDER COMMANDS");

// Statements that take a fixed number of values: a comma too many is
// "too many values".
bool takes_fixed_values(unsigned char c) {
  switch (c) {
    case tok::circle:
    case tok::draw:
    case tok::plot:
    case tok::poke:
    case tok::beep:
    case tok::out:
    case tok::go_to:
    case tok::go_sub:
    case tok::run:
    case tok::restore:
    case tok::clear:
    case tok::randomize:
    case tok::pause:
    case tok::border:
    case tok::close:
      return true;
    default:
      return tok::is_colour(c);
  }
}

std::string quoted_separator(unsigned char c) {
  std::string q(1, '"');
  q.append(c >= 0x80 ? keyword_name(c) : std::string(1, static_cast<char>(c)));
  q.push_back('"');
  return q;
}

}  // namespace

void line_checker::check_line() {
  for (int count = 0;;) {
    if (++count > 127) refuse("more than 127 statements in one line");
    unsigned char c = get_char();
    if (c == enter) return;
    if (c == ':') {
      next_char();
      continue;
    }
    std::size_t start = pos_;
    statements.push_back({c, start});
    next_char();
    after a = statement(c, start);
    if (a == after::line_end) return;
    if (a == after::same_line) continue;
    if (get_char() == enter) return;
    next_char();  // the ':' that statement_end found
  }
}

std::string line_checker::interface_note() const {
  if (!interface_form_) return {};
  return "; the plain 48K Spectrum refuses this form of " + keyword_name(command_) +
         ", which needs an interface (such as Interface 1 and its microdrives)";
}

line_checker::after line_checker::statement(unsigned char c, std::size_t start) {
  command_ = c;
  interface_form_ = (c >= tok::cat && c <= tok::close) ||
                    ((c == tok::save || c == tok::load || c == tok::verify || c == tok::merge) && get_char() == '*');
  if (machine_ == machine::zx128 && c == tok::play) {
    play_command();
    return after::next_statement;
  }
  if (machine_ == machine::zx128 && c == tok::spectrum) {
    statement_end();
    return after::next_statement;
  }
  if (c >= tok::def_fn) return run_params(c);
  if (is_letter(c)) refuse("a statement cannot start with a variable name: an assignment needs LET");
  if (is_digit(c)) refuse("a statement cannot start with a number");
  refuse("a statement cannot start with " + describe(body_, start, machine_));
}

line_checker::after line_checker::run_params(unsigned char command) {
  const syntax_entry& entry = syntax_table[command - tok::def_fn];
  for (int i = 0; i < entry.count; ++i) {
    unsigned char p = entry.params[i];
    if (p >= ' ') {
      separator(p);
      continue;
    }
    get_char();
    std::size_t from = pos_;
    switch (p) {
      case nothing_more:
        statement_end();
        return after::next_statement;
      case variable_to_assign:
        assigned_variable();
        break;
      case value_to_assign: {
        bool wanted = numeric_;
        expression();
        if (numeric_ != wanted) refuse_type(wanted);
        statement_end();
        return after::next_statement;
      }
      case number_or_none:
        optional_number();
        note_jump(command, from);
        statement_end();
        return after::next_statement;
      case loop_letter:
        loop_variable();
        break;
      case own_check:
        return command_routine(command);
      case number_value:
        expect_number();
        note_jump(command, from);
        if (command == tok::border) colours.push_back({command, statements.back().at, {from, pos_}});
        break;
      case colour_number:
        colour_number_of(command, statements.back().at);
        statement_end();
        return after::next_statement;
      case two_numbers:
        expect_two_numbers();
        break;
      case colours_then_two_numbers:
        colour_items();
        expect_two_numbers();
        break;
      case string_value:
        expect_string();
        break;
      case tape_operands:
        tape_command(command);
        return after::next_statement;
    }
  }
  return after::next_statement;
}

line_checker::after line_checker::command_routine(unsigned char command) {
  switch (command) {
    case tok::print:
    case tok::lprint:
      print_items();
      break;
    case tok::input:
      input_items();
      break;
    case tok::rem:  // the rest of the line is the comment
      return after::line_end;
    case tok::if_:  // the statement behind THEN follows without a colon
      return after::same_line;
    case tok::def_fn:
      def_fn();
      break;
    case tok::list:
    case tok::llist:
      list_command();
      break;
    case tok::dim:
      dim_command();
      break;
    case tok::read:
      for (;;) {
        assigned_variable();
        if (get_char() != ',') break;
        next_char();
      }
      break;
    case tok::data:
      for (;;) {
        expression();
        if (get_char() != ',') break;
        next_char();
      }
      break;
    case tok::for_:
      if (get_char() == tok::step) {
        next_char();
        expect_number();
      }
      break;
    case tok::draw:  // x, y and maybe the angle of an arc
      if (get_char() == ',') {
        next_char();
        expect_number();
      }
      break;
    case tok::circle:
      if (get_char() != ',')
        refuse("CIRCLE needs three values: x, y and the radius; found " + describe(body_, pos_, machine_));
      next_char();
      expect_number();
      break;
  }
  statement_end();
  return after::next_statement;
}

// A number straight behind the form of another: two numbers typed with a
// space between them, or a BIN that ended at a digit other than 0 and 1.
std::string line_checker::two_numbers_hint() const {
  if (pos_ < hidden_size + 1 || !is_digit(at(pos_)) || body_[pos_ - hidden_size] != number_marker) return {};
  std::size_t last = pos_ - hidden_size - 1;
  unsigned char before = body_[last];
  if (!is_digit(before) && before != '.') return {};
  std::size_t start = last + 1;
  while (start > 0 && (body_[start - 1] == '0' || body_[start - 1] == '1')) --start;
  if (start > 0 && start <= last && body_[start - 1] == tok::bin && at(pos_) > '1')
    return std::string("BIN takes the digits 0 and 1 only: its number ends in front of the ") +
           static_cast<char>(at(pos_)) + ", which begins another";
  return "two numbers in a row: the digits on each side of a space are stored as separate numbers "
         "(typed on a Spectrum they would be one); remove the space";
}

// The end of a statement: a colon or the end of the line.
void line_checker::statement_end() {
  unsigned char c = get_char();
  if (c == enter || c == ':') return;
  if (std::string hint = two_numbers_hint(); !hint.empty()) refuse(hint);
  if (c == ',' && takes_fixed_values(command_)) refuse("too many values for " + keyword_name(command_));
  refuse_expected("\":\" or the end of the line");
}

void line_checker::separator(unsigned char wanted) {
  if (get_char() == wanted) {
    next_char();
    return;
  }
  if (std::string hint = two_numbers_hint(); !hint.empty()) {
    // Joining the two numbers of FOR i=1 10 gives FOR i=110: the TO is what is missing.
    if (wanted == tok::to && hint.starts_with("two numbers"))
      refuse("TO missing in FOR: the start value and the limit stand as two numbers in a row; write TO between them");
    refuse(hint);
  }
  if (command_ == tok::if_) refuse("THEN missing after IF");
  refuse_expected(quoted_separator(wanted) + " in " + keyword_name(command_));
}

void line_checker::assigned_variable() {
  variable v = variable_name();
  note_variable(v, true);
  if (v.array) note_array(v, array_use::kind::element);
}

// An array's subscripts or sizes, kept for the warnings about them;
// returns how many there were.
int line_checker::note_array(const variable& v, array_use::kind what) {
  array_use use{v.name, v.at, what, {}};
  int subscripts = array_subscripts(what != array_use::kind::dim && !numeric_, &use);
  arrays.push_back(std::move(use));
  return subscripts;
}

// The number of a colour statement or item, kept with its token.
void line_checker::colour_number_of(unsigned char command, std::size_t at) {
  std::size_t from = pos_;
  expect_number();
  colours.push_back({command, at, {from, pos_}});
}

// FOR gives its variable a value; NEXT reads it.
void line_checker::loop_variable() {
  variable v = variable_name();
  if (!v.single_numeric) refuse(keyword_name(command_) + " needs a variable of one letter, without $ or subscript");
  note_variable(v, command_ == tok::for_);
}

void line_checker::note_variable(const variable& v, bool assigned) {
  bool local = fn_scope_ != variable_use::no_scope &&
               std::find(fn_params_.begin(), fn_params_.end(), v.name) != fn_params_.end();
  variables.push_back({v.name, v.at, assigned, role_of(assigned), v.end, local ? fn_scope_ : variable_use::no_scope});
}

variable_role line_checker::role_of(bool assigned) const {
  if (!assigned) return command_ == tok::next ? variable_role::next : variable_role::used;
  switch (command_) {
    case tok::input:
      return input_line_ ? variable_role::input_line : variable_role::input;
    case tok::read:
      return variable_role::read;
    case tok::for_:
      return variable_role::for_loop;
    case tok::dim:
      return variable_role::dim;
    case tok::load:
      return variable_role::load_data;
    default:
      return variable_role::let;
  }
}

void line_checker::optional_number() {
  unsigned char c = get_char();
  if (c != enter && c != ':') expect_number();
}

// Colour items in front of the coordinates of PLOT, DRAW and CIRCLE, each
// ended by ";" or ",".
void line_checker::colour_items() {
  for (;;) {
    unsigned char c = get_char();
    if (!tok::is_colour(c)) return;
    std::size_t at = pos_;
    next_char();
    colour_number_of(c, at);
    c = get_char();
    if (c != ';' && c != ',') refuse_expected("\";\" or \",\" behind the colour item");
    next_char();
  }
}

}  // namespace quorvane::check
