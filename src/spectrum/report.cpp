/*
 * Turns the way a run ended into one line of text and a status, and the ROM's error byte into a
 * one-character report code. That character is the key between the steps: it is derived from the
 * byte, indexes the message table for the text, and decides the status of a run that ended in a
 * report. Nothing is kept between calls; the constant table is the only shared data.
 */
#include "spectrum/report.h"

#include <iterator>
#include <string>

namespace quorvane::spectrum {
namespace {

// The 48K ROM's report messages, by code: 0 to 9, then A to R.
constexpr const char* messages[] = {
    "OK",
    "NEXT without FOR",
    "Variable not found",
    "Subscript wrong",
    "Out of memory",
    "Out of screen",
    "Number too big",
    "RETURN without GOSUB",
    "End of file",
    "STOP statement",
    "Invalid argument",
    "Integer out of range",
    "Nonsense in BASIC",
    "BREAK - CONT repeats",
    "Out of DATA",
    "Invalid file name",
    "No room for line",
    "STOP in INPUT",
    "FOR without NEXT",
    "Invalid I/O device",
    "Invalid colour",
    "BREAK into program",
    "RAMTOP no good",
    "Statement lost",
    "Invalid stream",
    "FN without DEF",
    "Parameter error",
    "Tape loading error",
};

// Holds for '0' to '9' and 'A' to 'R' only: 'C' gives 12, but '?' would give 8, a wrong message,
// so describe() tests for it first.
int index_of(char code) { return code <= '9' ? code - '0' : code - 'A' + 10; }

}  // namespace

char report_code(unsigned char err_nr) {
  if (err_nr == 0xFF) return '0';
  // With bit 7 masked off, 0x0B and 0x8B both give 12, hence 'C'. 0xFF would give 128 here, so it
  // is handled before.
  int code = (err_nr & 0x7F) + 1;
  if (code >= int(std::size(messages))) return '?';
  return char(code < 10 ? '0' + code : 'A' + code - 10);
}

std::string describe(const ending& e) {
  std::string at_line = ", line " + std::to_string(e.line);
  switch (e.kind) {
    case ending::report: {
      std::string text = e.code == '?' ? "? Unknown report" : std::string(1, e.code) + " " + messages[index_of(e.code)];
      return text + ", " + std::to_string(e.line) + ":" + std::to_string(e.statement);
    }
    case ending::waiting:
      return "waiting for a key " + (e.detail.empty() ? "at line " + std::to_string(e.line) : e.detail);
    case ending::loading:
      return "still loading at frame " + std::to_string(e.frame) + ", the tape at its end";
    case ending::reset:  // NEW may wipe the line it ran in before the run sees it
      return "the machine reset at frame " + std::to_string(e.frame) + (e.line ? at_line : "");
    case ending::refused:
      return "the editor refused the typed line: " + e.detail;
    case ending::running:
      break;
  }
  // The detail follows the line number directly, so it has to bring its own separator.
  return "still running at frame " + std::to_string(e.frame) + at_line + e.detail;
}

int exit_status(const ending& e) {
  switch (e.kind) {
    case ending::report:
      // Report 9, the STOP statement, counts as success like 0.
      return e.code == '0' || e.code == '9' ? status_ok : status_report;
    case ending::waiting:
      return status_waiting;
    case ending::running:
      return status_running;
    case ending::loading:
      return status_could_not_try;
    case ending::reset:
      return status_reset;
    case ending::refused:
      return status_refused;
  }
  return status_could_not_try;
}

}  // namespace quorvane::spectrum
