/*
 * Reads a snapshot file into a machine_image. The file is first identified by its name and bytes,
 * then parsed by libspectrum, and its machine, RAM and registers are checked and copied in that
 * order. Whatever cannot be used ends in a fatal_error that names the file, so a caller gets a
 * whole image or none. A ROM is copied only when the snapshot brings one of its own.
 */
#include "spectrum/snapshot_in.h"

#include <cstring>
#include <malloc.h>
#include <libspectrum.h>

#include "core/diag.h"
#include "spectrum/tape_deck.h"

namespace quorvane::spectrum {
namespace {

// Gives one of the three snapshot types or UNKNOWN, never an error. libspectrum identifies tapes
// and other files too, so the switch lets only the snapshot forms through.
libspectrum_id_t snapshot_type(std::span<const unsigned char> file, const std::string& name) {
  start_libspectrum();
  libspectrum_id_t type = LIBSPECTRUM_ID_UNKNOWN;
  if (file.empty() || compressed(file) ||
      libspectrum_identify_file(&type, name.c_str(), file.data(), file.size()) != LIBSPECTRUM_ERROR_NONE)
    return LIBSPECTRUM_ID_UNKNOWN;
  switch (type) {
    case LIBSPECTRUM_ID_SNAPSHOT_Z80:
    case LIBSPECTRUM_ID_SNAPSHOT_SNA:
    case LIBSPECTRUM_ID_SNAPSHOT_SZX:
      return type;
    default:
      return LIBSPECTRUM_ID_UNKNOWN;
  }
}

// libspectrum's snapshot, freed however the reading ends.
struct snap_holder {
  libspectrum_snap* s = libspectrum_snap_alloc();
  ~snap_holder() { libspectrum_snap_free(s); }
};

[[noreturn]] void refuse(const std::string& name, const std::string& why) {
  throw fatal_error("quorvane-run: " + name + ": " + why + "\n");
}

// libspectrum's reader of a damaged .z80 can leave a page shorter than the
// 16K it stands for, and says nothing of it: the page's allocation tells.
bool copy_page(machine_image& m, libspectrum_snap* s, int page, std::size_t at) {
  libspectrum_byte* p = libspectrum_snap_pages(s, page);
  // A page the snapshot does not have is no error: that part of the RAM stays as the image was
  // made.
  if (!p) return true;
  // The usable size can be more than was asked for but not less, so a full page always passes.
  if (malloc_usable_size(p) < 0x4000) return false;
  std::memcpy(m.ram.data() + at, p, 0x4000);
  return true;
}

void copy_registers(machine_image& m, libspectrum_snap* s) {
  // A goes in the high byte and F in the low one: 0x12 and 0x34 make 0x1234.
  auto pair = [](unsigned hi, unsigned lo) { return std::uint16_t(hi << 8 | lo); };
  m.af = pair(libspectrum_snap_a(s), libspectrum_snap_f(s));
  m.af_ = pair(libspectrum_snap_a_(s), libspectrum_snap_f_(s));
  m.bc = libspectrum_snap_bc(s), m.de = libspectrum_snap_de(s), m.hl = libspectrum_snap_hl(s);
  m.bc_ = libspectrum_snap_bc_(s), m.de_ = libspectrum_snap_de_(s), m.hl_ = libspectrum_snap_hl_(s);
  m.ix = libspectrum_snap_ix(s), m.iy = libspectrum_snap_iy(s);
  m.sp = libspectrum_snap_sp(s), m.pc = libspectrum_snap_pc(s);
  m.i = libspectrum_snap_i(s), m.r = libspectrum_snap_r(s), m.im = libspectrum_snap_im(s);
  m.iff1 = libspectrum_snap_iff1(s), m.iff2 = libspectrum_snap_iff2(s);
  m.halted = libspectrum_snap_halted(s);
  m.tstates = libspectrum_snap_tstates(s);
  m.out_ula = libspectrum_snap_out_ula(s);
}

}  // namespace

// True means only that the form was recognised; read_snapshot can still refuse the same file.
bool is_snapshot(std::span<const unsigned char> file, const std::string& name) {
  return snapshot_type(file, name) != LIBSPECTRUM_ID_UNKNOWN;
}

machine_image read_snapshot(std::span<const unsigned char> file, const std::string& name) {
  libspectrum_id_t type = snapshot_type(file, name);
  snap_holder h;
  // An UNKNOWN type ends the test here, before the reader is called with it.
  if (type == LIBSPECTRUM_ID_UNKNOWN ||
      libspectrum_snap_read(h.s, file.data(), file.size(), type, name.c_str()) != LIBSPECTRUM_ERROR_NONE)
    refuse(name, "a snapshot that libspectrum cannot read");
  libspectrum_machine kind = libspectrum_snap_machine(h.s);
  // A 128K machine has eight pages of RAM, and just the three of a 48K one are copied below.
  if (kind != LIBSPECTRUM_MACHINE_48 && kind != LIBSPECTRUM_MACHINE_48_NTSC)
    refuse(name, std::string("a snapshot of a ") + libspectrum_machine_name(kind) + ", not of a 48K Spectrum");
  machine_image m;
  // The offsets count from the start of RAM, 0x4000 below the Z80's address: page 2, seen at
  // 0x8000, goes to 0x4000.
  if (!copy_page(m, h.s, 5, 0x0000) || !copy_page(m, h.s, 2, 0x4000) || !copy_page(m, h.s, 0, 0x8000))
    refuse(name, "a damaged snapshot: a page of its memory is cut short");
  copy_registers(m, h.s);
  // Only a ROM of exactly 16K is taken; otherwise m.rom is left alone and the snapshot is still
  // accepted. The bytes are copied because `h` frees the snapshot on return.
  if (libspectrum_snap_custom_rom(h.s) && libspectrum_snap_custom_rom_pages(h.s) >= 1 &&
      libspectrum_snap_rom_length(h.s, 0) == 0x4000 && libspectrum_snap_roms(h.s, 0))
    m.rom.assign(libspectrum_snap_roms(h.s, 0), libspectrum_snap_roms(h.s, 0) + 0x4000);
  return m;
}

}  // namespace quorvane::spectrum
