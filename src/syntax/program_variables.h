// The variables of a whole program: every name the program gives a value
// or reads, sorted into the Spectrum's kinds of variable, with each place
// it stands in the text and what the statement there does with it.
//
// The Spectrum's names: a number has a letter and then letters and digits
// (spaces inside it ignored, cases the same); a string, an array and a
// FOR's control variable have one letter.  `a`, `a()` and `a$` are three
// variables; a string array and a string of the same letter are one (DIM
// a$ replaces the string); a FOR sets the number of its letter.  A DEF FN's
// parameters are its own: inside its expression they are not the
// program's variables of that name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/check.h"
#include "quorvane/convert.h"
#include "syntax/check_line.h"

namespace quorvane::check {

enum class variable_kind {
  number,         // "a", "total" (a FOR's control variable is one, with loop set)
  string,         // "a$"
  numeric_array,  // "a", made by DIM a(...)
  string_array,   // "a$", made by DIM a$(...)
  function,       // "f" or "f$", made by DEF FN
  parameter,      // "x" or "x$", a DEF FN's parameter, local to its function
};

/// Does the role give the variable a value (or make it)?
bool gives_value(variable_role role);

/// Where a name stands in the text.
struct text_place {
  int line = 0;            // the physical line, from 1
  std::size_t offset = 0;  // its first byte in that line
  std::size_t size = 0;    // its bytes there: letters, spaces between them, the $
};

struct variable_occurrence {
  text_place place;
  variable_role role = variable_role::used;
  int program_line = -1;  // the BASIC line number; -1 for a saved-variables comment
  std::string bounds;     // dim: the bounds as written, "(10,3)"
};

struct program_variable {
  std::string name;  // as the Spectrum sees it: "a", "total", "a$", "f$"; an array without its bracket
  variable_kind kind = variable_kind::number;
  bool loop = false;  // a number that a FOR sets (or that was saved as one)
  // A parameter: the DEF FN that holds it, by its function's name and the
  // line of the DEF FN.
  std::string function;
  int function_line = -1;
  std::vector<variable_occurrence> occurrences;  // in the order of the text

  /// The first place in the text that gives it a value, or nullptr.
  const variable_occurrence* first_assignment() const;
  /// How a listing writes it: "a", "a$", "a()", "a$()", "FN f", "FN f$".
  std::string shown() const;
};

/// Collects the variables line by line, as a conversion reports its lines,
/// then of the saved-variable comments.
class variable_collector {
 public:
  explicit variable_collector(machine m = machine::zx48) : machine_(m) {}

  /// A line as convert's line_observer reports it; its body is checked.
  void add_line(const line_report& r);
  /// The same with the line's verdict already made.
  void add_line(const line_report& r, const verdict& v);
  /// The variables of the comments that show a saved variables area.
  void add_saved(std::string_view text);

  /// The variables, in the order of their first place in the text.
  std::vector<program_variable> variables() const;

 private:
  struct use {
    variable_use what;
    variable_occurrence where;
    std::size_t scope_line = 0;  // the index of the line, for a parameter's scope
    bool saved_loop = false, saved_array = false;
  };
  machine machine_;
  std::vector<use> uses_;
  std::size_t lines_ = 0;
};

/// The variables of a listing, converted with the checker's settings.
std::vector<program_variable> program_variables(std::string_view text, const check_settings& how);

/// The kind's name in words: "number", "string array", "FOR control variable" ...
std::string kind_name(const program_variable& v);

}  // namespace quorvane::check
