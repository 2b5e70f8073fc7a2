// The ROM's line editor driven from outside: a line put straight into the
// edit line, the room for it made exactly as the ROM makes room, and the
// moment the editor waits for a key.  Everything is read from the system
// variables and the channel table.
#pragma once

#include <cstdint>
#include <span>

#include "spectrum/machine.h"

namespace quorvane::spectrum {

/// The input routine of channel 'K', the first channel: the editor and
/// INPUT call it over and over while they wait for a key.
std::uint16_t keyboard_input(const machine& m);

/// Before an instruction: the ROM waits for a key, calling the keyboard's
/// input routine (in the ROM) with no key to hand and the edit line
/// printed.
bool waits_for_key(const machine& m);

/// The CPU halts in the ROM's PAUSE 0, whose count stays 0 until a key.
bool in_pause_for_key(const machine& m);

/// Empties the edit line and types `line` into it (the bytes of keys as the
/// editor stores them: keywords as tokens), the cursor behind it.  Throws
/// std::length_error when memory has no room for it.
void put_edit_line(machine& m, std::span<const std::uint8_t> line);

/// Opens n bytes at `at` (everything from there up to STKEND moves up) or
/// takes them out again, moving the pointers as the ROM does.
void make_room(machine& m, std::uint16_t at, std::uint16_t n);
void reclaim(machine& m, std::uint16_t at, std::uint16_t n);

/// The variables area as it lies in memory: from VARS up to the edit line
/// (empty where E_LINE stands below VARS).
std::span<const std::uint8_t> variables_bytes(const machine& m);

/// The ENTER key on the matrix.
inline constexpr int enter_row = 6, enter_bit = 0;

}  // namespace quorvane::spectrum
