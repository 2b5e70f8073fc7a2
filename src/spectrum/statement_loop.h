// The moment the ROM begins a statement: its statement loop has just
// counted the statement into SUBPPC, with PPC on its line.  Found by the
// loop's own instructions (CALL SET-WORK, then INC (IY+SUBPPC) and the
// test of the count), the same in the 48K ROM and in OpenSE, so that no
// address inside a ROM is taken on trust.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "spectrum/machine.h"

namespace quorvane::spectrum {

/// The address of the instruction behind the statement count, where PPC
/// and SUBPPC name the statement about to run; none in a ROM without the
/// loop.
std::optional<std::uint16_t> statement_entry(std::span<const unsigned char> rom);

/// At the statement entry: is this a statement of a program line being
/// run, not the syntax check of a line typed, nor a command of the edit
/// line?
bool runs_program_statement(const machine& m);

}  // namespace quorvane::spectrum
