#include "spectrum/edit_line.h"

#include <stdexcept>

#include "spectrum/system_vars.h"

namespace quorvane::spectrum {
namespace {

// The ROM insists on this many bytes between STKEND and the machine stack.
constexpr unsigned stack_margin = 80;

// Pointers into dynamic memory above `at` move by `delta`, exactly as the
// ROM moves them when it makes or reclaims room.
void move_pointers(machine& m, std::uint16_t at, int delta) {
  for (int i = 0; i < sysvar::moving_pointers; ++i) {
    auto var = std::uint16_t(sysvar::vars + 2 * i);
    std::uint16_t p = m.peek16(var);
    if (p > at) m.poke16(var, std::uint16_t(p + delta));
  }
}

}  // namespace

std::span<const std::uint8_t> variables_bytes(const machine& m) {
  std::uint16_t from = m.peek16(sysvar::vars), to = m.peek16(sysvar::e_line);
  return {m.memory().data() + from, to < from ? 0u : static_cast<std::size_t>(to - from)};
}

std::uint16_t keyboard_input(const machine& m) { return m.peek16(std::uint16_t(m.peek16(sysvar::chans) + 2)); }

// Only in the ROM, with the channels in RAM: a program may leave anything
// at CHANS+2 (a game's stack over the channel table), and its own code
// there is no wait; nor is a ROM that never made its channels.
bool waits_for_key(const machine& m) {
  return m.reg(regPC) < 0x4000 && m.peek16(sysvar::chans) >= 0x4000 && m.reg(regPC) == keyboard_input(m) &&
         !(m.peek(sysvar::flags) & 0x20) && !(m.peek(sysvar::tv_flag) & 0x08);
}

// PAUSE halts for each frame and counts the frames down in BC (HALT, DEC
// BC); PAUSE 0 keeps its count at 0, so that only a key ends it.
bool in_pause_for_key(const machine& m) {
  if (!m.halted() || m.reg(regBC) != 0 || !m.reg(regIFF1)) return false;
  std::uint16_t pc = m.reg(regPC);
  auto halt_dec_bc = [&](std::uint16_t at) {
    return at < 0x4000 && m.peek(at) == 0x76 && m.peek(std::uint16_t(at + 1)) == 0x0B;
  };
  return halt_dec_bc(pc) || halt_dec_bc(std::uint16_t(pc - 1));
}

void make_room(machine& m, std::uint16_t at, std::uint16_t n) {
  std::uint16_t top = m.peek16(sysvar::stkend);
  if (unsigned(top) + n + stack_margin > m.reg(regSP)) throw std::length_error("no room for the line");
  move_pointers(m, at, n);
  for (unsigned a = top + 1u; a-- > at;) m.poke(std::uint16_t(a + n), m.peek(std::uint16_t(a)));
}

void reclaim(machine& m, std::uint16_t at, std::uint16_t n) {
  std::uint16_t top = m.peek16(sysvar::stkend);
  move_pointers(m, at, -int(n));
  for (unsigned a = at + n; a <= top; ++a) m.poke(std::uint16_t(a - n), m.peek(std::uint16_t(a)));
}

// What the editor does to start afresh: the edit line is emptied down to
// its ENTER, the cursor goes to its start and the error marker away; then
// the line goes in where the cursor stands.
void put_edit_line(machine& m, std::span<const std::uint8_t> line) {
  std::uint16_t start = m.peek16(sysvar::e_line);
  auto end = std::uint16_t(m.peek16(sysvar::worksp) - 2);  // the ENTER, then the 0x80 end marker
  if (end > start) reclaim(m, start, std::uint16_t(end - start));
  m.poke(sysvar::mode, 0);
  m.poke16(sysvar::x_ptr, 0);
  make_room(m, start, std::uint16_t(line.size()));
  for (std::size_t i = 0; i < line.size(); ++i) m.poke(std::uint16_t(start + i), line[i]);
  m.poke16(sysvar::k_cur, std::uint16_t(start + line.size()));
}

}  // namespace quorvane::spectrum
