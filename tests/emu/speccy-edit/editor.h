// Entering lines into the ROM's own line editor and pressing ENTER, to learn
// what the Spectrum makes of them: the line stored in the program, or the
// position of the flashing '?' that the editor shows at a syntax error.
// The machine is quorvane-run's; everything is read from the system
// variables and the channel table, so any ROM with the 48K machine's memory
// layout will do.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "spectrum/machine.h"

namespace speccy {

using Bytes = std::vector<std::uint8_t>;

struct EditOutcome {
  enum Kind { accepted, refused, timeout };
  Kind kind = timeout;
  Bytes body;         // accepted: the stored line body, ENTER included
  int error_at = 0;   // refused: the error cursor, as an offset into the typed line
  char report = '?';  // refused: the report code the syntax pass raised ('C', '6', ...)
};

class Editor {
 public:
  // Boots a fresh machine on the ROM to its editor.
  explicit Editor(std::vector<unsigned char> rom);

  // Types `line` (the line number in digits, keywords as tokens, no hidden
  // numbers) into the empty edit line, presses ENTER and waits for the
  // editor to ask for the next key.  A line that the ROM takes is removed
  // from the program again, so every line meets the same empty machine.
  // Throws std::invalid_argument unless `line` begins with a line number
  // from 1 up (a line without one would run as a command), and
  // std::length_error when memory has no room for it.
  EditOutcome enter(const Bytes& line);

 private:
  struct Entered {
    bool finished = false;
    std::uint8_t err_nr = 0xFF;  // the first error of the syntax pass
    std::uint16_t error_at = 0;  // X_PTR then, from the start of the edit line
    Bytes edited;                // the edit line then
  };
  Entered type_and_enter(const Bytes& line);
  void boot();
  bool wait_for_free_keyboard();
  bool run_frame_until_waiting(Entered& e, bool& taken);
  EditOutcome read_accepted(unsigned number);

  std::vector<unsigned char> rom_;
  std::unique_ptr<quorvane::spectrum::machine> m_;
};

}  // namespace speccy
