/*
 * Looks a keyword's code up in a fixed table of parameter descriptions, built on first use and
 * searched from the top. The code of CODE has two descriptions, so the context is tested before
 * the table: behind a tape command it takes a start and a length, elsewhere one string operand.
 * What comes back points into static storage and stays valid, and a keyword without a row gives
 * nullptr.
 */
#include "lsp/signatures.h"

#include "core/tokens.h"

namespace quorvane::lsp {

namespace {

using enum parameter_form;

// Each parameter must be spelt exactly as in its label and stand in label order, because
// signature_json searches for it behind the label's first space and then behind the parameter
// before it. In the CIRCLE row x is found at 18 and y at 20, so the search for r starts at 21 and
// finds 22, not the r inside colours.
const std::vector<signature>& table() {
  static const std::vector<signature> rows = {
      // Statements.
      {tok::plot, statement, "PLOT [colours;] x,y", {"x", "y"}, true},
      {tok::draw, statement, "DRAW [colours;] x,y[,angle]", {"x", "y", "angle"}, true},
      {tok::circle, statement, "CIRCLE [colours;] x,y,r", {"x", "y", "r"}, true},
      {tok::beep, statement, "BEEP duration,pitch", {"duration", "pitch"}},
      {tok::ink, statement, "INK colour", {"colour"}},
      {tok::paper, statement, "PAPER colour", {"colour"}},
      {tok::border, statement, "BORDER colour", {"colour"}},
      {tok::flash, statement, "FLASH 0|1|8", {"0|1|8"}},
      {tok::bright, statement, "BRIGHT 0|1|8", {"0|1|8"}},
      {tok::inverse, statement, "INVERSE 0|1", {"0|1"}},
      {tok::over, statement, "OVER 0|1", {"0|1"}},
      {tok::out, statement, "OUT port,value", {"port", "value"}},
      {tok::poke, statement, "POKE address,value", {"address", "value"}},
      {tok::pause, statement, "PAUSE frames", {"frames"}},
      {tok::randomize, statement, "RANDOMIZE [seed]", {"seed"}},
      {tok::clear, statement, "CLEAR [ramtop]", {"ramtop"}},
      {tok::go_to, statement, "GO TO line", {"line"}},
      {tok::go_sub, statement, "GO SUB line", {"line"}},
      {tok::run, statement, "RUN [line]", {"line"}},
      {tok::restore, statement, "RESTORE [line]", {"line"}},
      {tok::open, statement, "OPEN #stream,channel$", {"#stream", "channel$"}},
      {tok::def_fn, statement, "DEF FN f(parameters)=expression", {"f(parameters)", "expression"}},
      // Items of PRINT, INPUT and the colour statements.
      {tok::at, statement, "AT line,column", {"line", "column"}},
      {tok::tab, statement, "TAB column", {"column"}},
      // Functions.
      {tok::attr, brackets, "ATTR (line,column)", {"line", "column"}},
      {tok::screen, brackets, "SCREEN$ (line,column)", {"line", "column"}},
      {tok::point, brackets, "POINT (x,y)", {"x", "y"}},
      {tok::usr, operand, "USR address", {"address"}},
      {tok::peek, operand, "PEEK address", {"address"}},
      {tok::in, operand, "IN port", {"port"}},
      {tok::chr_dollar, operand, "CHR$ code", {"code"}},
      {tok::str_dollar, operand, "STR$ number", {"number"}},
      {tok::code, operand, "CODE string", {"string"}},
      {tok::len, operand, "LEN string", {"string"}},
      {tok::val, operand, "VAL string", {"string"}},
      {tok::val_dollar, operand, "VAL$ string", {"string"}},
  };
  // The rows never change after this, so a pointer to one can be kept while a statement is walked.
  return rows;
}

// SAVE "name" CODE start,length and LOAD "name" CODE start,length.
const signature tape_code = {tok::code,           statement, "CODE start,length",
                             {"start", "length"}, false,     "The length bytes from the address start."};

}  // namespace

const signature* signature_of(unsigned char code, bool after_tape_command) {
  // This has to come before the search, which would stop at the operand row of the same code.
  if (code == tok::code && after_tape_command) return &tape_code;
  // The first row with the code wins, so a second row for one keyword would never be reached.
  for (const signature& s : table())
    if (s.code == code) return &s;
  return nullptr;
}

}  // namespace quorvane::lsp
