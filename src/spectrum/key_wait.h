// What the ROM waits for when it waits for a key: the editor (a line to
// type, or the report's end of a run), INPUT, or something inside a running
// statement (scroll?, SAVE's "press any key", a program of its own); and
// what the editor holds, for the ending that names it.
#pragma once

#include <cstdint>
#include <string>

#include "spectrum/machine.h"

namespace quorvane::spectrum {

/// The editor as the ROM calls it: the error handler it puts on the
/// machine stack (ERR_SP points at it) and how far below that the stack
/// stands while the editor waits.  Learnt at the boot's first wait, so that
/// any ROM's editor is known by its own.
struct editor_frame {
  std::uint16_t handler = 0;
  std::uint16_t depth = 0;
};
editor_frame editor_frame_of(const machine& m);

enum class wait_kind { editor, input, program };

/// Before an instruction at the keyboard's input routine, with the key wait
/// seen (waits_for_key): whose wait it is.
wait_kind kind_of_wait(const machine& m, const editor_frame& editor);

/// The edit line as text (keywords spelled out, hidden numbers left out),
/// with '?' where the ROM's error marker stood when it last printed the
/// line (X_PTR, whose high byte the ROM clears once the marker is shown).
std::string edit_line_text(const machine& m);
/// Whether anything is typed in the edit line.
bool edit_line_typed(const machine& m);

/// The keyword that begins the statement being run (PPC and SUBPPC, in
/// the program or the edit line), as the ROM counts statements: behind
/// each ':' outside strings and behind THEN; 0 when there is none.
std::uint8_t statement_command(const machine& m);

/// The last row of the screen that holds anything, as text, trailing
/// spaces cut: what a wait inside a statement shows ("scroll?").
std::string last_screen_row(const machine& m);

}  // namespace quorvane::spectrum
