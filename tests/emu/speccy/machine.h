// A 48K ZX Spectrum around the z80ex Z80 core: 16K of ROM, 48K of RAM, the
// ULA's port 0xFE (keyboard and EAR in, border out) and the 50 Hz frame
// interrupt.  Memory contention and the exact screen timing are left out:
// BASIC programs and the ROM's tape loader do not depend on them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <z80ex/z80ex.h>

#include "tape.h"

namespace speccy {

// T-states in one frame of the 48K machine: 312 lines of 224 T-states.
// The ULA raises the interrupt once per frame, which drives the ROM's
// keyboard scan and the FRAMES counter.
constexpr unsigned kFrameTStates = 69888;

class Machine {
 public:
  explicit Machine(const std::string& rom_path);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  void run_frame();
  // Runs like run_frame, but stops before the first instruction at which
  // stop(*this) holds and returns true; a later call goes on from there in
  // the same frame.  Returns false when the frame ended first.
  bool run_until(const std::function<bool(const Machine&)>& stop);
  uint64_t now() const { return frame_start_ + t_; }
  uint64_t frames() const { return frames_; }

  uint8_t peek(uint16_t addr) const { return mem_[addr]; }
  uint16_t peek16(uint16_t addr) const { return mem_[addr] | mem_[uint16_t(addr + 1)] << 8; }
  const std::array<uint8_t, 65536>& memory() const { return mem_; }
  // Writes RAM from outside the CPU, as a debugger would; the ROM stays.
  void poke(uint16_t addr, uint8_t value) {
    if (addr >= 0x4000) mem_[addr] = value;
  }
  void poke16(uint16_t addr, uint16_t value) {
    poke(addr, uint8_t(value));
    poke(uint16_t(addr + 1), uint8_t(value >> 8));
  }
  uint16_t pc() const { return z80ex_get_reg(cpu_, regPC); }
  uint16_t sp() const { return z80ex_get_reg(cpu_, regSP); }
  uint8_t border() const { return border_; }

  // Keyboard matrix: eight half-rows of five keys, a set bit is a key held.
  void press(int row, int bit) { keys_[row] |= uint8_t(1 << bit); }
  void release_all() { keys_.fill(0); }

  void insert_tape(std::unique_ptr<TapePlayer> tape) { tape_ = std::move(tape); }
  TapePlayer* tape() { return tape_.get(); }

 private:
  static Z80EX_BYTE mem_read(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* self);
  static void mem_write(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self);
  static Z80EX_BYTE port_read(Z80EX_CONTEXT*, Z80EX_WORD port, void* self);
  static void port_write(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* self);
  static Z80EX_BYTE int_read(Z80EX_CONTEXT*, void* self);

  Z80EX_CONTEXT* cpu_ = nullptr;
  std::array<uint8_t, 65536> mem_{};
  std::array<uint8_t, 8> keys_{};
  std::unique_ptr<TapePlayer> tape_;
  uint8_t border_ = 7;
  bool int_pending_ = true;  // the frame's interrupt is not yet taken or lost
  uint64_t frame_start_ = 0;
  unsigned t_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace speccy
