// Breakpoints as a BASIC programmer sets them: on a statement, with a
// condition on the program's variables, a hit count, or a message to log
// instead of stopping.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dap/program_variables.h"

namespace quorvane::dap {

/// One side of a comparison: a variable (an array element too) or a
/// number or string constant.
struct operand {
  enum kind_t { variable, number, string } kind = number;
  std::string name;                     // variable: "a", "a$", "total"
  std::vector<std::string> subscripts;  // variable: an array element's, as written
  double value = 0;                     // number
  std::string text;                     // string: its characters
};

/// A condition: two operands compared with =, <>, <, >, <= or >=.
struct condition {
  operand left, right;
  std::string op;
};

/// Reads a condition; a request_error says what it cannot read.
condition read_condition(std::string_view text);

/// The value of an operand on the machine, as text for a string and as a
/// number otherwise; a request_error when it cannot be found.
struct value {
  bool is_string = false;
  double number = 0;
  std::string text;  // the characters of a string
};
value evaluate(const operand& o, const spectrum::machine& m, const std::vector<program_variable>& vars);

/// Does the condition hold?  A request_error when it cannot be told.
bool holds(const condition& c, const spectrum::machine& m, const std::vector<program_variable>& vars);

/// Reads an operand from the start of text (spaces skipped), or throws.
operand read_operand(std::string_view& text);

/// A hit count condition: "5" (from the fifth hit on), ">= 5", "> 5",
/// "= 5", "% 5" (every fifth).
struct hit_condition {
  std::string op = ">=";
  long count = 0;
};
hit_condition read_hit_condition(std::string_view text);
bool hit_condition_met(const hit_condition& h, long hits);

struct breakpoint {
  int id = 0;
  int line = 0, statement = 1;         // where it stops: PPC, SUBPPC
  int text_line = 0, text_column = 0;  // where the listing shows that statement
  std::optional<condition> when;
  std::optional<hit_condition> hits_wanted;
  std::optional<std::string> log;  // a logpoint's message, {name} for a value
  long hits = 0;
};

/// A logpoint's message with each {name} replaced by its value.
std::string log_text(const std::string& message, const spectrum::machine& m, const std::vector<program_variable>& vars);

/// The text of a value as the variables view shows it.
std::string value_text(const value& v);

}  // namespace quorvane::dap
