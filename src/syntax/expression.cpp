// The expression scanner: operands, functions, operators and their
// priorities, variables with subscripts and slices, numbers.  The scanner
// keeps the ROM's stack of pending operations, each a priority and a
// calculator code whose bit 7 says "gives a number" and bit 6 "takes a
// number"; an operation is checked against the type of its operand when a
// weaker operator or the end of the expression makes it due, and that is
// where the ROM puts its error cursor.
#include "syntax/line_checker.h"
#include "core/chars.h"
#include "core/codes.h"
#include "core/tokens.h"

namespace quorvane::check {

namespace {

constexpr unsigned char gives_number = 0x80, takes_number = 0x40;

// The binary operators: character or token, calculator code, priority.
struct binary_operator {
  unsigned char c, operation, priority;
};
constexpr binary_operator binary_operators[] = {
    {'+', 0xCF, 6},     {'-', 0xC3, 6},      {'*', 0xC4, 8},       {'/', 0xC5, 8},     {'^', 0xC6, 10},
    {'=', 0xCE, 5},     {'>', 0xCC, 5},      {'<', 0xCD, 5},       {tok::le, 0xC9, 5}, {tok::ge, 0xCA, 5},
    {tok::ne, 0xCB, 5}, {tok::or_, 0xC7, 2}, {tok::and_, 0xC8, 3},
};

// The prefix operators that are not in the scanner's own table.
constexpr unsigned char negate = 0xDB, val_string = 0x18, not_operation = 0xF0, usr_number = 0xED;
constexpr unsigned char usr_string = 0x99, inkey_stream = 0x5A;
constexpr unsigned char string_and = 0x10, string_add = 0x17;
// What the ROM's variable and subscript routines leave in its registers,
// taken for an operation (see operand).
constexpr unsigned char array_remains = 0x80, long_name_remains = 0xA0;
constexpr unsigned char function_priority = 0x10, negate_priority = 9, not_priority = 4;

bool is_alphanumeric(unsigned char c) { return is_letter(c) || is_digit(c); }

// Bytes that quorvane's own number notations hold ahead of their hidden
// form: 0x1F, BIN 0x1F, 1e-400, ...
bool in_number_notation(unsigned char c) {
  return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') || (c | 0x20) == 'x' || (c | 0x20) == 'p' ||
         c == '.' || c == '+' || c == '-';
}

}  // namespace

void line_checker::expression() {
  pending_.push_back({0, 0});
  for (;;) {
    pending_operation remains = operand();
    // A string value may be sliced, again and again: "abc"(2)(1 TO).
    unsigned char c = get_char();
    while (c == '(' && !numeric_) {
      slicing();
      c = next_char();
    }
    pending_operation next = {0, 0};  // priority 0: the expression ends here
    if (c == '(') {
      next = remains;
    } else {
      for (const auto& op : binary_operators)
        if (op.c == c) next = {op.priority, op.operation};
    }
    unsigned char priority = next.priority, operation = next.operation;
    for (;;) {
      pending_operation last = pending_.back();
      pending_.pop_back();
      if (last.priority < priority) {
        pending_.push_back(last);
        if (!numeric_) {
          // Behind a string only comparisons, + and AND make sense.
          operation = static_cast<unsigned char>((operation & 0x3F) + 8);
          if (operation == string_and)
            operation |= takes_number;
          else if (operation < string_and)
            refuse("a string cannot be used with " + describe(body_, pos_, machine_));
          else if (operation != string_add)
            operation |= gives_number;
        }
        pending_.push_back({priority, operation});
        next_char();
        break;
      }
      if (last.priority == 0) return;
      if (last.operation == usr_number && !numeric_) last.operation = usr_string;
      if (((last.operation & takes_number) != 0) != numeric_) refuse_type((last.operation & takes_number) != 0);
      numeric_ = (last.operation & gives_number) != 0;
    }
  }
}

// One operand, with the prefix operations in front of it pushed as they
// come.  Leaves the cursor behind the operand.  Returns what the ROM's
// registers hold then, which matters when a "(" follows a number: normally
// nothing, and the expression ends there; but behind a long name or an
// array, what the ROM's variable and subscript routines left, which the
// scanner then takes for an operation.
pending_operation line_checker::operand() {
  for (;;) {
    unsigned char c = get_char();
    if (plain_operand(c)) return {};
    if (is_letter(c)) return variable_operand();
    if (c == '+') {  // a plus in front of a value changes nothing
      next_char();
      continue;
    }
    if (c == tok::inkey) {
      if (next_char() != '#') {
        numeric_ = false;
        return {};
      }
      pending_.push_back({function_priority, inkey_stream});
    } else {
      pending_.push_back(prefix_operation(c));
    }
    next_char();
  }
}

// An operand that leaves nothing in the ROM's registers: a string, a
// bracket, a number, FN, RND, PI, SCREEN$, ATTR and POINT.  False for any
// other character, with the cursor where it was.
bool line_checker::plain_operand(unsigned char c) {
  switch (c) {
    case '"':
      string_literal();
      numeric_ = false;
      return true;
    case '(':
      next_char();
      expression();
      if (get_char() != ')') refuse_expected("\")\"");
      next_char();
      return true;
    case '.':
    case tok::bin:
      number();
      return true;
    case tok::fn:
      fn_call();
      return true;
    case tok::rnd:
    case tok::pi:
      next_char();
      numeric_ = true;
      return true;
    case tok::screen:
    case tok::attr:
    case tok::point:
      two_coordinates();
      next_char();
      numeric_ = c != tok::screen;
      return true;
    default:
      if (!is_digit(c)) return false;
      number();
      return true;
  }
}

// A variable as an operand: a subscripted numeric array and a long name
// leave what the ROM's routines left in its registers.
pending_operation line_checker::variable_operand() {
  variable v = variable_name();
  note_variable(v, false);
  if (v.array) {
    int subscripts = note_array(v, array_use::kind::element);
    if (numeric_) return {static_cast<unsigned char>(256 - subscripts), array_remains};
  } else if (v.long_name) {
    return {static_cast<unsigned char>((0x20 | (v.letter & 0x1F)) << 1), long_name_remains};
  }
  return {};
}

// The operation of a prefix operator or function in front of an operand.
pending_operation line_checker::prefix_operation(unsigned char c) const {
  if (c == '-') return {negate_priority, negate};
  if (c == tok::val_dollar) return {function_priority, val_string};
  if (c == tok::not_) return {not_priority, not_operation};
  if (c >= tok::code && c < tok::not_) {
    // CODE, VAL and LEN take a string; STR$ and CHR$ give one.
    auto operation = static_cast<unsigned char>(c - tok::code + 0xDC);
    if (operation < 0xDF) operation &= ~takes_number;
    if (operation >= 0xEE) operation &= ~gives_number;
    return {function_priority, operation};
  }
  refuse_operand("a value");
}

void line_checker::expect_number() {
  expression();
  if (!numeric_) refuse_type(true);
}

void line_checker::expect_string() {
  expression();
  if (numeric_) refuse_type(false);
}

void line_checker::expect_two_numbers() {
  expect_number();
  if (get_char() != ',') refuse_expected("\",\"");
  next_char();
  expect_number();
}

// A string in quotes; a doubled quote stands for one quote inside it.
void line_checker::string_literal() {
  for (;;) {
    unsigned char c = next_raw();
    if (c == enter) refuse("the string has no closing quote");
    if (c != '"') continue;
    if (next_raw() != '"') return;
    doubled_quotes.push_back(pos_ - 1);
  }
}

// The ROM reads the digits of a number (or of BIN) and then puts the
// hidden form behind them, past any spaces and colour codes; in a stored
// line the form must stand there.
void line_checker::number() {
  std::size_t p = pos_, fault = 0;
  bool faulty = false, bin = at(p) == tok::bin;
  auto digits = [&] {
    while (is_digit(at(p))) ++p;
  };
  auto fault_here = [&] { faulty = true, fault = p; };
  if (bin) {
    ++p;
    while (at(p) == '0' || at(p) == '1') ++p;
    // The editor works out every number of a line as it takes the line in,
    // and a BIN of more than 16 digits stops it there; stored with its
    // form, the line runs.
    if (p - pos_ - 1 > 16) long_bins.push_back(pos_ + 1);
  } else if (at(p) == '.') {
    ++p;
    if (!is_digit(at(p))) fault_here();
    digits();
  } else {
    digits();
    if (at(p) == '.') ++p, digits();
  }
  if (!bin && !faulty && (at(p) | 0x20) == 'e') {
    ++p;
    if (at(p) == '+' || at(p) == '-') ++p;
    if (!is_digit(at(p))) fault_here();
    digits();
  }
  if (std::size_t form = form_place(p); !faulty && at(form) == number_marker) {
    pos_ = form + hidden_size < end() ? form + hidden_size : end();
    numeric_ = true;
    return;
  }
  // quorvane's own notations run, though the editor would refuse them typed.
  bool read_something = p > pos_ + (bin ? 1 : 0);
  std::size_t q = p;
  while (read_something && q < end() && in_number_notation(at(q))) ++q;
  q = form_place(q);
  if (read_something && q < end() && at(q) == number_marker) {
    pos_ = q + hidden_size < end() ? q + hidden_size : end();
    numeric_ = true;
    return;
  }
  if (faulty) {
    pos_ = fault;
    refuse_expected("a digit");
  }
  pos_ = p;
  if (bin && !read_something)
    refuse(
        "BIN without digits: the Spectrum's editor would read it as BIN 0, but the stored line has no "
        "number there; write BIN 0");
  refuse("a number without its hidden 5-byte form");
}

// FN with a one-letter name, $ for a string function, and its arguments in
// brackets; their number and types are checked only when it runs.
void line_checker::fn_call() {
  unsigned char c = next_char();
  if (!is_letter(c)) refuse_expected("the one-letter name of a function");
  variable_use name{std::string(1, static_cast<char>(c | 0x20)), pos_, false, variable_role::fn_call, pos_ + 1};
  c = next_char();
  bool string = c == '$';
  if (string) {
    name.name += '$';
    name.end = pos_ + 1;
    c = next_char();
  }
  variables.push_back(std::move(name));
  if (c != '(') refuse_expected("\"(\"");
  c = next_char();
  if (c != ')')
    for (;;) {
      expression();
      c = get_char();
      if (c == ',') {
        next_char();
        continue;
      }
      if (c != ')') refuse_expected("\",\" or \")\"");
      break;
    }
  next_char();
  numeric_ = !string;
}

// SCREEN$, ATTR and POINT take two numbers in brackets.
void line_checker::two_coordinates() {
  if (next_char() != '(') refuse_expected("\"(\"");
  next_char();
  expect_two_numbers();
  if (get_char() != ')') refuse_expected("\")\"");
}

// A variable name: one letter, one letter and $, or letters and digits.
// Names the ROM takes for an array or a string to slice ("a(", "a$(")
// say so; the cursor stays on the bracket.
variable line_checker::variable_name() {
  variable v;
  numeric_ = true;
  v.letter = get_char();
  v.at = pos_;
  if (!is_letter(v.letter)) refuse_operand("a variable");
  v.name = static_cast<char>(v.letter | 0x20);
  v.end = pos_ + 1;
  unsigned char c = next_char();
  if (c == '(') {
    v.array = true;
    v.name += '(';
  } else if (c == '$') {
    numeric_ = false;
    v.end = pos_ + 1;
    v.array = next_char() == '(';
    v.name += '$';
  } else if (!is_alphanumeric(c)) {
    v.single_numeric = true;
  } else {
    v.long_name = true;
    for (; is_alphanumeric(c); c = next_char()) {
      v.name += static_cast<char>(is_letter(c) ? c | 0x20 : c);
      v.end = pos_ + 1;
    }
  }
  return v;
}

// Subscripts of an array; a string array's last subscript may be a slice.
// Returns how many subscripts there were.
int line_checker::array_subscripts(bool string_array, array_use* use) {
  int subscripts = 0;
  unsigned char c = next_char();  // behind the "("
  for (;;) {
    if (!string_array || (c != ')' && c != tok::to)) {
      std::size_t from = pos_;
      expect_number();
      if (++subscripts == 256) refuse("more than 255 subscripts");
      c = get_char();
      if (use && (c != tok::to || !string_array)) use->subscripts.push_back({from, pos_});
      if (c == ',') {
        c = next_char();
        continue;
      }
      if (!string_array) {
        if (c != ')') refuse_expected("\",\" or \")\"");
        last_close_ = pos_;
        next_char();
        return subscripts;
      }
      if (c != ')' && c != tok::to) refuse_expected("\",\", \")\" or TO");
    }
    if (c == tok::to) {
      // The ROM steps back in front of the TO and reads it as a slice.
      --pos_;
      slicing();
    }
    while (next_char() == '(') slicing();  // behind the ")": more slices
    numeric_ = false;
    return subscripts;
  }
}

// A slice: (), (n), (n TO), (TO m), (n TO m).  The cursor starts on the
// byte in front of the contents and ends on the ")".
void line_checker::slicing() {
  unsigned char c = next_char();
  if (c != ')') {
    if (c != tok::to) {
      expect_number();
      c = get_char();
      if (c != tok::to && c != ')') refuse_expected("TO or \")\"");
    }
    if (c == tok::to && next_char() != ')') {
      expect_number();
      if (get_char() != ')') refuse_expected("\")\"");
    }
  }
  numeric_ = false;
}

}  // namespace quorvane::check
