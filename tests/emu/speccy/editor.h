// Entering lines into the ROM's own line editor and pressing ENTER, to learn
// what the Spectrum makes of them: the line stored in the program, or the
// position of the flashing '?' that the editor shows at a syntax error.
//
// Everything is read from the system variables and the channel table, never
// from addresses inside the ROM, so any ROM with the 48K machine's memory
// layout will do.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine.h"
#include "tape.h"

namespace speccy {

using Bytes = std::vector<uint8_t>;

struct EditOutcome {
  enum Kind { accepted, refused, timeout };
  Kind kind = timeout;
  Bytes body;         // accepted: the stored line body, ENTER included
  int error_at = 0;   // refused: the error cursor, as an offset into the typed line
  char report = '?';  // refused: the report code the syntax pass raised ('C', '6', ...)
};

// The ROM's last word on a command: the report code ('0' for OK, 'C' for
// Nonsense in BASIC, ...) and the line and statement where it stopped.
struct Report {
  char code;
  unsigned line, statement;
};

class Editor {
 public:
  // Boots a fresh machine on the ROM to its editor.
  explicit Editor(std::string rom_path);

  // Types `line` (the line number in digits, keywords as tokens, no hidden
  // numbers) into the empty edit line, presses ENTER and waits for the
  // editor to ask for the next key.  A line that the ROM takes is removed
  // from the program again, so every line meets the same empty machine.
  // Throws std::invalid_argument unless `line` begins with a line number
  // from 1 up (a line without one would run as a command), and
  // std::length_error when memory has no room for it.
  EditOutcome enter(const Bytes& line);

  // Types a command (no line number: LOAD "" is EF 22 22), presses ENTER,
  // plays the tape if one is given, and waits for the report.  Nothing
  // when the editor did not come back.
  std::optional<Report> command(const Bytes& line, std::unique_ptr<TapePlayer> tape = nullptr);

 private:
  struct Entered {
    bool finished = false;
    uint8_t err_nr = 0xFF;  // the first error of the syntax pass
    uint16_t error_at = 0;  // X_PTR then, from the start of the edit line
    Bytes edited;           // the edit line then
  };
  Entered type_and_enter(const Bytes& line, int max_frames, bool play_tape);
  void boot();
  void clear_edit_line();
  void make_room(uint16_t at, uint16_t n);
  void reclaim(uint16_t at, uint16_t n);
  bool wait_for_free_keyboard();
  EditOutcome read_accepted(unsigned number);

  std::string rom_path_;
  std::unique_ptr<Machine> m_;
};

}  // namespace speccy
