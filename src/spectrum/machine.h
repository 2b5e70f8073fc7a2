// A 48K ZX Spectrum around libz80ex's Z80: 16K of ROM, 48K of RAM, the
// ULA's port 0xFE (keyboard and EAR in, border out) and the 50 Hz frame
// interrupt.  Memory contention and the exact screen timing are left out:
// BASIC programs and tape loaders do not depend on them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <z80ex/z80ex.h>

#include "spectrum/snapshot_in.h"

namespace quorvane::spectrum {

/// T-states in one frame of the 48K machine: 312 lines of 224 T-states.
inline constexpr unsigned frame_tstates = 69888;
/// The Z80's clock: T-states per millisecond.
inline constexpr unsigned tstates_per_ms = 3500;

/// What drives the EAR bit and answers the ROM's tape loader: the tape
/// deck.  The machine asks it at each read of port 0xFE and at each entry
/// to the loader.
class tape_input {
 public:
  virtual ~tape_input() = default;
  /// The EAR level at machine time `now` (T-states since power on).
  virtual bool ear(std::uint64_t now) = 0;
};

/// Told of every write to the ULA's port 0xFE (border, MIC, the beeper's
/// bit 4) with the machine time it happens at: how sound is recorded.
class ula_listener {
 public:
  virtual ~ula_listener() = default;
  virtual void ula_written(std::uint64_t at, std::uint8_t value) = 0;
};

class machine {
 public:
  /// A machine on the 16384-byte ROM, just after power on.
  explicit machine(std::span<const unsigned char> rom);
  ~machine();
  machine(const machine&) = delete;
  machine& operator=(const machine&) = delete;

  /// Runs to the end of the frame; with `watching`, stops before the first
  /// instruction at a watched address, or just after the instruction that
  /// wrote the watched byte, and returns true; a later call goes on in the
  /// same frame.
  bool run(bool watching);
  void watch(std::uint16_t addr) { watched_[addr] = true; }
  void unwatch(std::uint16_t addr) { watched_[addr] = false; }
  /// Every instruction a stop, for a caller that looks at each.
  void watch_every(bool on) { every_ = on; }
  /// One byte of RAM whose every write by the CPU stops the run after the
  /// instruction (the ROM stepping a system variable on); `none` for no
  /// byte, which costs the write path one comparison.
  static constexpr std::uint16_t none = 0;
  void watch_write(std::uint16_t addr) { write_watch_ = addr; }
  /// Why the last run(true) stopped: before a watched instruction, or
  /// behind a write of the watched byte, which held `written_over()`.
  enum class stop { fetch, write };
  stop last_stop() const { return last_stop_; }
  std::uint8_t written_over() const { return written_over_; }

  std::uint64_t now() const { return frame_start_ + t_; }
  std::uint64_t frames() const { return frames_; }

  std::uint8_t peek(std::uint16_t addr) const { return mem_[addr]; }
  std::uint16_t peek16(std::uint16_t addr) const { return mem_[addr] | mem_[std::uint16_t(addr + 1)] << 8; }
  const std::array<std::uint8_t, 65536>& memory() const { return mem_; }
  /// Writes RAM from outside the CPU, as a debugger would; the ROM stays.
  void poke(std::uint16_t addr, std::uint8_t value) {
    if (addr >= 0x4000) mem_[addr] = value;
  }
  void poke16(std::uint16_t addr, std::uint16_t value) {
    poke(addr, std::uint8_t(value));
    poke(std::uint16_t(addr + 1), std::uint8_t(value >> 8));
  }

  std::uint16_t reg(Z80_REG_T r) const { return z80ex_get_reg(cpu_, r); }
  void set_reg(Z80_REG_T r, std::uint16_t v) { z80ex_set_reg(cpu_, r, v); }
  bool halted() const { return z80ex_doing_halt(cpu_); }
  /// Returns from the routine just called: the address on the stack to PC.
  void return_from_call();

  std::uint8_t border() const { return border_; }
  std::uint8_t ula_out() const { return ula_out_; }
  unsigned tstates_in_frame() const { return t_; }

  /// The keyboard matrix: eight half-rows of five keys, a set bit a key
  /// held; and in [8] the Kempston joystick's lines (bit 0 right, 1 left,
  /// 2 down, 3 up, 4 fire), which port 31 reads, 0 when nothing is pressed.
  void set_keys(const std::array<std::uint8_t, 9>& held) { keys_ = held; }
  /// Set when a program (interrupts enabled, so not the frame interrupt's
  /// own scan) read the keyboard; cleared by the caller.
  bool keyboard_read = false;
  /// The same for half-rows 0 and 7 alone: BASIC's BREAK test.
  bool break_read = false;

  void insert_tape(tape_input* tape) { tape_ = tape; }
  /// One listener at most; nullptr for none.
  void listen(ula_listener* l) { ula_listener_ = l; }

  /// The machine as a snapshot left it: RAM, registers, the border and the
  /// point in the frame.
  void restore(const machine_image& image);
  /// The machine as it stands, as restore() takes it back.
  machine_image image() const;
  /// The frames counted since power on, for a machine put back where
  /// another stood: the clock FLASH and the tape's timing run on.
  void set_frames(std::uint64_t frames) {
    frames_ = frames;
    frame_start_ = frames * frame_tstates;
  }

 private:
  bool run_to_frame_end();
  static Z80EX_BYTE mem_read(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* self);
  static void mem_write(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self);
  static Z80EX_BYTE port_read(Z80EX_CONTEXT*, Z80EX_WORD port, void* self);
  static void port_write(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* self);
  static Z80EX_BYTE int_read(Z80EX_CONTEXT*, void* self);
  void end_frame();

  Z80EX_CONTEXT* cpu_ = nullptr;
  std::array<std::uint8_t, 65536> mem_{};
  // A byte an address, not a bit: the test is on every opcode fetch.
  std::array<bool, 65536> watched_{};
  std::array<std::uint8_t, 9> keys_{};
  tape_input* tape_ = nullptr;
  ula_listener* ula_listener_ = nullptr;
  std::uint8_t border_ = 7;
  std::uint8_t ula_out_ = 7;
  bool int_pending_ = true;  // the frame's interrupt is not yet taken or lost
  bool stopped(unsigned took);
  void take_back_nop();
  bool every_ = false;
  bool watching_ = false;  // watched addresses stop the run now
  // What the instruction just stepped ran into: one byte, so that the step
  // loop tests once for either.
  static constexpr std::uint8_t hit_fetch = 1;  // its opcode fetch at a watched address read as NOP
  static constexpr std::uint8_t hit_write = 2;  // it wrote the watched byte
  std::uint8_t hit_ = 0;
  bool resume_ = false;  // stopped before an instruction: it runs next
  std::uint16_t write_watch_ = none;
  std::uint8_t written_over_ = 0;
  stop last_stop_ = stop::fetch;
  std::uint64_t frame_start_ = 0;
  unsigned t_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace quorvane::spectrum
