#include "spectrum/machine.h"

#include <algorithm>
#include <utility>
#include <stdexcept>

namespace quorvane::spectrum {

machine::machine(std::span<const unsigned char> rom) {
  if (rom.size() != 16384) throw std::invalid_argument("a ROM image is 16384 bytes");
  std::copy(rom.begin(), rom.end(), mem_.begin());
  cpu_ = z80ex_create(mem_read, this, mem_write, this, port_read, this, port_write, this, int_read, this);
  z80ex_reset(cpu_);
}

machine::~machine() { z80ex_destroy(cpu_); }

// An opcode fetch at a watched address reads as NOP, which stops the run
// before the instruction there: run() takes the NOP back again.
Z80EX_BYTE machine::mem_read(Z80EX_CONTEXT*, Z80EX_WORD addr, int m1_state, void* self) {
  auto* m = static_cast<machine*>(self);
  if (m1_state && m->watching_ && m->watched_[addr] && !m->resume_) {
    m->hit_ = hit_fetch;
    return 0x00;
  }
  return m->mem_[addr];
}

void machine::mem_write(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self) {
  if (addr < 0x4000) return;  // the ROM stays
  auto* m = static_cast<machine*>(self);
  if (addr == m->write_watch_ && m->watching_) {
    m->written_over_ = m->mem_[addr];
    m->hit_ |= hit_write;
  }
  m->mem_[addr] = value;
}

// The ULA answers every even port.  The high byte of the address selects
// keyboard half-rows: a 0 in bit 8 + r puts half-row r on the data lines.
// Keys read as 0 when held.  Bit 6 is the EAR input; bits 5 and 7 float high.
Z80EX_BYTE machine::port_read(Z80EX_CONTEXT* cpu, Z80EX_WORD port, void* self) {
  auto* m = static_cast<machine*>(self);
  if ((port & 0xFF) == 0x1F) return m->keys_[8];  // the Kempston interface
  if (port & 1) return 0xFF;                      // nothing else on the bus
  std::uint8_t held = 0;
  for (int r = 0; r < 8; ++r)
    if (!(port >> (8 + r) & 1)) held |= m->keys_[r];
  // Half-rows 0 and 7 alone are the BREAK test between statements.
  if ((port >> 8) != 0xFF && z80ex_get_reg(cpu, regIFF1)) {
    if (~port >> 8 & 0x7E) {
      m->keyboard_read = true;
    } else {
      m->break_read = true;
    }
  }
  std::uint8_t v = 0xA0 | (~held & 0x1F);
  if (m->tape_ && m->tape_->ear(m->now() + z80ex_op_tstate(cpu))) v |= 0x40;
  return v;
}

void machine::port_write(Z80EX_CONTEXT* cpu, Z80EX_WORD port, Z80EX_BYTE value, void* self) {
  auto* m = static_cast<machine*>(self);
  if (!(port & 1)) {
    m->border_ = value & 7;
    m->ula_out_ = value;
    if (m->ula_listener_) m->ula_listener_->ula_written(m->now() + z80ex_op_tstate(cpu), value);
  }
}

// Interrupt mode 1 ignores the vector; an idle bus reads 0xFF.
Z80EX_BYTE machine::int_read(Z80EX_CONTEXT*, void*) { return 0xFF; }

void machine::restore(const machine_image& image) {
  std::copy(image.ram.begin(), image.ram.end(), mem_.begin() + 0x4000);
  const std::pair<Z80_REG_T, std::uint16_t> regs[] = {{regAF, image.af},    {regBC, image.bc},
                                                      {regDE, image.de},    {regHL, image.hl},
                                                      {regAF_, image.af_},  {regBC_, image.bc_},
                                                      {regDE_, image.de_},  {regHL_, image.hl_},
                                                      {regIX, image.ix},    {regIY, image.iy},
                                                      {regSP, image.sp},    {regI, image.i},
                                                      {regR, image.r},      {regR7, std::uint16_t(image.r & 0x80)},
                                                      {regIM, image.im},    {regIFF1, image.iff1},
                                                      {regIFF2, image.iff2}};
  for (const auto& [r, v] : regs) set_reg(r, v);
  // A halted processor stands on its HALT, which halts it again.
  std::uint16_t pc = image.pc;
  if (image.halted && peek(std::uint16_t(pc - 1)) == 0x76 && peek(pc) != 0x76) --pc;
  set_reg(regPC, pc);
  border_ = image.out_ula & 7;
  ula_out_ = image.out_ula;
  t_ = image.tstates < frame_tstates ? image.tstates : 0;
  int_pending_ = t_ < 32;
  resume_ = false;
}

machine_image machine::image() const {
  machine_image image;
  std::copy(mem_.begin() + 0x4000, mem_.end(), image.ram.begin());
  const std::pair<Z80_REG_T, std::uint16_t*> regs[] = {{regAF, &image.af},   {regBC, &image.bc},   {regDE, &image.de},
                                                       {regHL, &image.hl},   {regAF_, &image.af_}, {regBC_, &image.bc_},
                                                       {regDE_, &image.de_}, {regHL_, &image.hl_}, {regIX, &image.ix},
                                                       {regIY, &image.iy},   {regSP, &image.sp},   {regPC, &image.pc}};
  for (const auto& [r, v] : regs) *v = reg(r);
  image.i = static_cast<std::uint8_t>(reg(regI));
  image.r = static_cast<std::uint8_t>((reg(regR) & 0x7F) | (reg(regR7) & 0x80));
  image.im = static_cast<std::uint8_t>(reg(regIM));
  image.iff1 = reg(regIFF1) != 0;
  image.iff2 = reg(regIFF2) != 0;
  image.halted = halted();
  image.tstates = t_;
  image.out_ula = ula_out_;
  return image;
}

void machine::return_from_call() {
  std::uint16_t sp = reg(regSP);
  set_reg(regPC, peek16(sp));
  set_reg(regSP, std::uint16_t(sp + 2));
}

bool machine::run(bool watching) {
  watching_ = watching && !every_;
  // The ULA holds INT low for the first 32 T-states of the frame; an
  // interrupt that the CPU cannot take in that window (DI, or right after
  // EI) is lost, as on the real machine.
  while (t_ < frame_tstates) {
    if (int_pending_) {
      if (t_ >= 32) {
        int_pending_ = false;
      } else if (int taken = z80ex_int(cpu_)) {
        t_ += taken;
        int_pending_ = false;
        continue;
      }
    }
    if (watching && every_ && !resume_) {
      resume_ = true;
      return true;
    }
    unsigned took = z80ex_step(cpu_);
    resume_ = false;
    if (hit_) return stopped(took);
    t_ += took;
    if (!int_pending_ && !every_ && run_to_frame_end()) return true;
  }
  end_frame();
  return false;
}

// The rest of a frame once its interrupt is behind it and no instruction is
// stopped at: only a watched fetch can end it early.  Most of a run is
// spent in this loop, so it does no more than step.
bool machine::run_to_frame_end() {
  while (t_ < frame_tstates) {
    unsigned took = z80ex_step(cpu_);
    if (hit_) return stopped(took);
    t_ += took;
  }
  return false;
}

// A watched fetch stops before its instruction, a watched write after its
// own, whose T-states then count.
bool machine::stopped(unsigned took) {
  if (hit_ & hit_fetch) {
    last_stop_ = stop::fetch;
    take_back_nop();
  } else {
    last_stop_ = stop::write;
    t_ += took;
  }
  hit_ = 0;
  return true;
}

// The NOP that stood for the watched instruction never ran: PC back on it,
// the refresh counter back by its fetch, its 4 T-states not counted.
void machine::take_back_nop() {
  resume_ = true;
  set_reg(regPC, std::uint16_t(reg(regPC) - 1));
  std::uint16_t r = reg(regR);
  set_reg(regR, std::uint16_t((r & 0x80) | ((r - 1) & 0x7F)));
}

void machine::end_frame() {
  t_ -= frame_tstates;
  frame_start_ += frame_tstates;
  ++frames_;
  int_pending_ = true;
}

}  // namespace quorvane::spectrum
