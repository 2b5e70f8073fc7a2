#include "machine.h"

#include <fstream>
#include <stdexcept>

namespace speccy {

Machine::Machine(const std::string& rom_path) {
  std::ifstream rom(rom_path, std::ios::binary);
  if (!rom) throw std::runtime_error("cannot open ROM " + rom_path);
  rom.read(reinterpret_cast<char*>(mem_.data()), 16384);
  if (rom.gcount() != 16384) throw std::runtime_error("ROM " + rom_path + " is not 16384 bytes");
  cpu_ = z80ex_create(mem_read, this, mem_write, this, port_read, this, port_write, this, int_read, this);
  z80ex_reset(cpu_);
}

Machine::~Machine() { z80ex_destroy(cpu_); }

Z80EX_BYTE Machine::mem_read(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* self) {
  return static_cast<Machine*>(self)->mem_[addr];
}

void Machine::mem_write(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self) {
  if (addr >= 0x4000) static_cast<Machine*>(self)->mem_[addr] = value;  // the ROM stays
}

// The ULA answers every even port.  The high byte of the address selects
// keyboard half-rows: a 0 in bit 8 + r puts half-row r on the data lines.
// Keys read as 0 when held.  Bit 6 is the EAR input; bits 5 and 7 float high.
Z80EX_BYTE Machine::port_read(Z80EX_CONTEXT* cpu, Z80EX_WORD port, void* self) {
  auto* m = static_cast<Machine*>(self);
  if (port & 1) return 0xFF;  // nothing else on the bus
  uint8_t held = 0;
  for (int r = 0; r < 8; ++r)
    if (!(port >> (8 + r) & 1)) held |= m->keys_[r];
  uint8_t v = 0xA0 | (~held & 0x1F);
  if (m->tape_ && m->tape_->level(m->now() + z80ex_op_tstate(cpu))) v |= 0x40;
  return v;
}

void Machine::port_write(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* self) {
  if (!(port & 1)) static_cast<Machine*>(self)->border_ = value & 7;
}

// Interrupt mode 1 ignores the vector; an idle bus reads 0xFF.
Z80EX_BYTE Machine::int_read(Z80EX_CONTEXT*, void*) { return 0xFF; }

void Machine::run_frame() { run_until(nullptr); }

bool Machine::run_until(const std::function<bool(const Machine&)>& stop) {
  // The ULA holds INT low for the first 32 T-states of the frame; an
  // interrupt that the CPU cannot take in that window (DI, or right after
  // EI) is lost, as on the real machine.
  while (t_ < kFrameTStates) {
    if (int_pending_) {
      if (t_ >= 32) {
        int_pending_ = false;
      } else if (int taken = z80ex_int(cpu_)) {
        t_ += taken;
        int_pending_ = false;
        continue;
      }
    }
    if (stop && stop(*this)) return true;
    t_ += z80ex_step(cpu_);
  }
  t_ -= kFrameTStates;
  frame_start_ += kFrameTStates;
  ++frames_;
  int_pending_ = true;
  return false;
}

}  // namespace speccy
