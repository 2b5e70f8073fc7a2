/*
 * Turns the state of a 48K machine into the bytes of a snapshot file, handed back as a string. The
 * name's ending picks the form before the libspectrum snapshot is allocated, so a wrong ending
 * fails early. That snapshot is then filled with the registers, three pages of RAM and, for a ROM
 * other than the Sinclair one, the ROM. libspectrum turns it into a buffer of its own, which is
 * copied out and freed.
 */
#include "spectrum/snapshot.h"

#include <cstring>
#include <libspectrum.h>

#include "core/diag.h"
#include "spectrum/tape_deck.h"

namespace quorvane::spectrum {
namespace {

// Compares without regard to case: the name's letters are lowered, so the endings passed to `ends`
// must be in lower case. GAME.Z80 and game.z80 give the same form.
libspectrum_id_t form_of(const std::string& name) {
  auto ends = [&](const char* e) {
    std::size_t n = std::strlen(e);
    // A name shorter than the ending would make name.size() - n below wrap round to a huge index.
    if (name.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != e[i]) return false;
    return true;
  };
  if (ends(".z80")) return LIBSPECTRUM_ID_SNAPSHOT_Z80;
  if (ends(".sna")) return LIBSPECTRUM_ID_SNAPSHOT_SNA;
  if (ends(".szx")) return LIBSPECTRUM_ID_SNAPSHOT_SZX;
  throw fatal_error("quorvane-run: " + name + ": a snapshot is written as .z80, .sna or .szx\n");
}

// A 16K page for libspectrum, which frees it with the snapshot.
libspectrum_byte* page(const machine& m, std::uint16_t from) {
  auto* p = libspectrum_new(libspectrum_byte, 0x4000);
  std::memcpy(p, m.memory().data() + from, 0x4000);
  return p;
}

// The Sinclair ROM by a checksum of all its bytes: a snapshot of it needs
// no ROM of its own, every emulator has it.
bool sinclair_rom(std::span<const unsigned char> rom) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : rom) h = (h ^ c) * 16777619u;
  // Each step can be undone modulo 2^32, so a ROM of the same length with one byte changed always
  // gives another value.
  return h == 0x8985ADC2u;
}

// The byte halves of a register pair, and a register that holds a byte.
libspectrum_byte high(std::uint16_t v) { return static_cast<libspectrum_byte>(v >> 8); }
libspectrum_byte low(std::uint16_t v) { return static_cast<libspectrum_byte>(v & 0xFF); }

void set_registers(libspectrum_snap* s, const machine& m) {
  libspectrum_snap_set_a(s, high(m.reg(regAF)));
  libspectrum_snap_set_f(s, low(m.reg(regAF)));
  libspectrum_snap_set_bc(s, m.reg(regBC));
  libspectrum_snap_set_de(s, m.reg(regDE));
  libspectrum_snap_set_hl(s, m.reg(regHL));
  libspectrum_snap_set_a_(s, high(m.reg(regAF_)));
  libspectrum_snap_set_f_(s, low(m.reg(regAF_)));
  libspectrum_snap_set_bc_(s, m.reg(regBC_));
  libspectrum_snap_set_de_(s, m.reg(regDE_));
  libspectrum_snap_set_hl_(s, m.reg(regHL_));
  libspectrum_snap_set_ix(s, m.reg(regIX));
  libspectrum_snap_set_iy(s, m.reg(regIY));
  libspectrum_snap_set_i(s, low(m.reg(regI)));
  // The Z80's refresh counts in the low seven bits of R only, so bit 7 is kept apart: regR 0x1C5
  // and regR7 0x80 make 0xC5.
  libspectrum_snap_set_r(s, low(static_cast<std::uint16_t>((m.reg(regR) & 0x7F) | (m.reg(regR7) & 0x80))));
  libspectrum_snap_set_sp(s, m.reg(regSP));
  libspectrum_snap_set_pc(s, m.reg(regPC));
  libspectrum_snap_set_iff1(s, low(m.reg(regIFF1)));
  libspectrum_snap_set_iff2(s, low(m.reg(regIFF2)));
  libspectrum_snap_set_im(s, low(m.reg(regIM)));
  libspectrum_snap_set_halted(s, m.halted());
  libspectrum_snap_set_tstates(s, m.tstates_in_frame());
  libspectrum_snap_set_out_ula(s, m.ula_out());
}

}  // namespace

std::string snapshot_file(const machine& m, std::span<const unsigned char> rom, const std::string& name,
                          std::string& note) {
  start_libspectrum();
  libspectrum_id_t form = form_of(name);
  libspectrum_snap* s = libspectrum_snap_alloc();
  libspectrum_snap_set_machine(s, LIBSPECTRUM_MACHINE_48);
  set_registers(s, m);
  // Pages go by their 128K numbers: a 48K machine has page 5 at 0x4000, 2 at 0x8000 and 0 at
  // 0xC000.
  libspectrum_snap_set_pages(s, 5, page(m, 0x4000));
  libspectrum_snap_set_pages(s, 2, page(m, 0x8000));
  libspectrum_snap_set_pages(s, 0, page(m, 0xC000));
  if (!sinclair_rom(rom)) {
    // A copy, because the snapshot frees its ROM and `rom` belongs to the caller. `rom` must hold
    // at least 16K.
    auto* r = libspectrum_new(libspectrum_byte, 0x4000);
    std::memcpy(r, rom.data(), 0x4000);
    libspectrum_snap_set_custom_rom(s, 1);
    libspectrum_snap_set_custom_rom_pages(s, 1);
    libspectrum_snap_set_roms(s, 0, r);
    libspectrum_snap_set_rom_length(s, 0, 0x4000);
  }
  libspectrum_byte* buffer = nullptr;
  std::size_t length = 0;
  int flags = 0;
  libspectrum_creator* creator = nullptr;
  libspectrum_error e = libspectrum_snap_write(&buffer, &length, &flags, s, form, creator, 0);
  // Freed before the error is looked at, so that the throw does not leak it.
  libspectrum_snap_free(s);
  if (e != LIBSPECTRUM_ERROR_NONE) throw fatal_error("quorvane-run: " + name + ": libspectrum could not write it\n");
  // The length is passed because the file's bytes may include zeros.
  std::string out(reinterpret_cast<const char*>(buffer), length);
  libspectrum_free(buffer);
  if (flags & LIBSPECTRUM_FLAG_SNAPSHOT_MAJOR_INFO_LOSS)
    note = "quorvane-run: warning: " + name + " cannot hold the ROM it ran on; .szx can\n";
  return out;
}

}  // namespace quorvane::spectrum
