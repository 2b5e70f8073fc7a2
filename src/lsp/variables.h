// The program's variables in the document: which one a place names, and
// the requests about them (completion, hover, definition, references,
// highlight, rename), each in a file of its own.
#pragma once

#include <cstddef>
#include <optional>

#include "lsp/documents.h"
#include "syntax/program_variables.h"

namespace quorvane::lsp {

/// A variable named at a place of the document.
struct variable_here {
  const check::program_variable* variable = nullptr;
  const check::variable_occurrence* occurrence = nullptr;
  std::size_t at = 0, size = 0;  // the name's bytes in the document
};

/// The document offset of a place.
std::size_t offset_of(const document& d, const check::text_place& p);

/// The variable whose name holds the offset (or ends there), if any.
std::optional<variable_here> variable_at(const document& d, std::size_t offset);

/// What the place in front of a word being typed wants.
enum class wanted {
  statement,      // a command: at a statement's start
  operand,        // a value: the variables and the functions
  variable,       // a variable to give a value to (LET, INPUT, READ, FOR, NEXT, DIM)
  function_name,  // behind FN
  other,          // behind a value: an operator or a separator
};

struct completion_place {
  wanted what = wanted::other;
  // wanted::variable: the keyword in front (LINE for INPUT LINE, DATA for
  // SAVE ... DATA); else the statement's command.
  unsigned char command = 0;
  bool strings_first = false;  // a string is wanted: string variables come first
  bool print_items = false;    // a PRINT, LPRINT or INPUT: AT and TAB are items too
};

/// What the place wants whose word begins at from.
completion_place completion_place_at(const document& d, std::size_t from);
/// Is the keyword one that gives a value in an expression (a function, or
/// AT and TAB among print items)?
bool is_function_keyword(unsigned char code, bool print_items);
/// The program's variables that fit the place and begin with the word typed
/// in [from, at).
void variable_items(const document& d, const completion_place& p, std::size_t from, std::size_t at, json& items,
                    encoding e);

/// A hover on the variable: its kind, its DIMs, its first assignment.
json variable_hover(const document& d, const variable_here& v, encoding e);
/// Its first assignment's location, or null when nothing gives it a value.
json variable_definition(const document& d, const variable_here& v, encoding e);
/// Every place that names it, the first assignment only with declaration.
json variable_references(const document& d, const variable_here& v, bool declaration, encoding e);

json prepare_variable_rename(const document& d, const variable_here& v, encoding e);
json rename_variable(const document& d, const variable_here& v, const std::string& name, encoding e);

}  // namespace quorvane::lsp
