// The checker's run state and its parts.  It follows the 48K ROM's syntax
// pass step by step: a cursor that moves as the ROM's character address
// does (skipping what the ROM skips), the FLAGS bit that says whether the
// last value was a number or a string, and the stack of pending operators
// of the expression scanner.  A refusal unwinds to check_body, as the ROM's
// error restart does.  Each part lives in a file of its own:
// statements.cpp, commands.cpp, expression.cpp, print_items.cpp,
// tape_commands.cpp.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/check_line.h"

namespace quorvane::check {

/// Thrown where the ROM would stop with its error cursor at `at`.
struct refusal {
  std::size_t at;
  std::string message;
  bool type_error = false;  // a value of the wrong type, wrong on any machine
  message_code code = message_code::syntax_error;
};

/// What a variable name is: whether a subscript or slice follows ("a(",
/// "a$("), and the kind of name.
struct variable {
  bool array = false;           // one letter, maybe with $, then "("
  bool single_numeric = false;  // one letter, no $, no "("
  bool long_name = false;       // letters and digits
  unsigned char letter = 0;     // the first letter
  std::string name;             // as a variable_use names it
  std::size_t at = 0;           // body offset of the first letter
  std::size_t end = 0;          // body offset behind the last character of the name
};

/// An operation of the expression scanner: its priority and its code, as
/// the ROM's calculator codes (bit 7 gives a number, bit 6 takes one).
struct pending_operation {
  unsigned char priority, operation;
};

class line_checker {
 public:
  line_checker(std::span<const unsigned char> body, machine m) : body_(body), machine_(m) {}
  void check_line();  // the statement loop; throws refusal
  /// After a refusal: a note when the statement is one of the forms that
  /// only an interface adds to the 48K's BASIC.
  std::string interface_note() const;
  std::vector<line_jump> jumps;
  std::vector<variable_use> variables;
  bool merges = false;
  std::vector<std::size_t> long_bins;  // the first digit of each BIN of more than 16 digits
  std::vector<statement_use> statements;
  std::vector<colour_use> colours;
  std::vector<array_use> arrays;
  std::vector<std::size_t> doubled_quotes;

 private:
  // The cursor (cursor.cpp).
  unsigned char at(std::size_t i) const;
  unsigned char get_char();   // the character at the cursor, past what the ROM skips
  unsigned char next_char();  // one on, then as get_char
  unsigned char next_raw();   // one on, nothing skipped (inside strings)
  std::size_t end() const;
  std::size_t form_place(std::size_t p) const;  // where a number whose text ends at p has its form
  [[noreturn]] void refuse(std::string message) const;
  [[noreturn]] void refuse_expected(std::string_view expected) const;
  [[noreturn]] void refuse_operand(std::string_view expected) const;
  [[noreturn]] void refuse_type(bool wanted_number) const;

  // Statements (statements.cpp).
  enum class after { next_statement, same_line, line_end };
  after statement(unsigned char command, std::size_t start);
  after run_params(unsigned char command);
  after command_routine(unsigned char command);
  void statement_end();
  void separator(unsigned char wanted);
  void assigned_variable();
  void loop_variable();
  std::string two_numbers_hint() const;
  void optional_number();
  void expect_two_numbers();
  void colour_items();
  void note_variable(const variable& v, bool assigned);
  variable_role role_of(bool assigned) const;

  // DEF FN, DIM, LIST, PLAY and the jumps (commands.cpp).
  void def_fn();
  void dim_command();
  void list_command();
  void play_command();
  void note_jump(unsigned char command, std::size_t from);

  // Expressions (expression.cpp).
  void expression();
  void expect_number();
  void expect_string();
  variable variable_name();
  int array_subscripts(bool string_array, array_use* use = nullptr);
  int note_array(const variable& v, array_use::kind what);
  void colour_number_of(unsigned char command, std::size_t at);
  void slicing();
  void string_literal();
  void number();
  void fn_call();
  pending_operation operand();
  bool plain_operand(unsigned char c);
  pending_operation variable_operand();
  pending_operation prefix_operation(unsigned char c) const;
  void two_coordinates();

  // PRINT and INPUT items (print_items.cpp).
  enum class position_item { none, more, end };
  position_item print_position();
  void print_items();
  void print_item();
  void input_items();

  // SAVE, LOAD, VERIFY and MERGE (tape_commands.cpp).
  void tape_command(unsigned char command);

  std::span<const unsigned char> body_;
  machine machine_;
  std::size_t pos_ = 0;
  bool numeric_ = true;                     // FLAGS bit 6: the last value was a number
  unsigned char command_ = 0;               // the statement being checked, for messages
  bool interface_form_ = false;             // a statement whose forms with operands need an interface
  std::vector<pending_operation> pending_;  // the scanner's stack
  bool input_line_ = false;                 // the variable being read is INPUT LINE's
  std::size_t last_close_ = 0;              // the ")" that ended the last subscripts
  // Inside a DEF FN's expression: its letter, and its parameters, which
  // the expression's names of the same spelling mean.
  std::size_t fn_scope_ = variable_use::no_scope;
  std::vector<std::string> fn_params_;
};

/// How a byte is named in a message: "the end of the line", "\"TO\"", ...
std::string describe(std::span<const unsigned char> body, std::size_t at, machine m);

}  // namespace quorvane::check
