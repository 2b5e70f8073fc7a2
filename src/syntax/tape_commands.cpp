// SAVE, LOAD, VERIFY and MERGE: a name, then what is saved or loaded: the
// program (maybe with LINE for SAVE), DATA an array, SCREEN$, or CODE with
// its start and length.
#include "syntax/line_checker.h"
#include "core/codes.h"
#include "core/keywords.h"
#include "core/tokens.h"

namespace quorvane::check {

void line_checker::tape_command(unsigned char command) {
  std::string name = keyword_name(command);
  if (command == tok::merge) merges = true;
  expect_string();
  unsigned char c = get_char();
  if (c == tok::data) {
    if (command == tok::merge) refuse("MERGE cannot take DATA");
    next_char();
    variable v = variable_name();
    if (!v.array) refuse_expected("\"(\" behind the array name of DATA");
    note_variable(v, command == tok::load);
    if (command == tok::load) arrays.push_back({v.name, v.at, array_use::kind::loaded, {}});
    if (next_char() != ')') refuse_expected("\")\": DATA takes the name of a whole array, as DATA a()");
    next_char();
  } else if (c == tok::screen) {
    if (command == tok::merge) refuse("MERGE cannot take SCREEN$");
    next_char();
  } else if (c == tok::code) {
    if (command == tok::merge) refuse("MERGE cannot take CODE");
    c = next_char();
    if (c == enter || c == ':') {
      if (command == tok::save) refuse("SAVE ... CODE needs the start address and the length");
    } else {
      expect_number();
      if (get_char() == ',') {
        next_char();
        expect_number();
      } else if (command == tok::save) {
        refuse("SAVE ... CODE needs the length behind the start address");
      }
    }
  } else if (c == tok::line) {
    if (command != tok::save) refuse("only SAVE takes LINE, not " + name);
    next_char();
    expect_number();
  }
  statement_end();
}

}  // namespace quorvane::check
