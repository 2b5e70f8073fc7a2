// A snapshot read back (.z80, .sna, .szx, through libspectrum): the 48K of
// RAM, the processor's registers and where in its frame it stood, and the
// ROM it holds when it holds one, for a run to go on from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::spectrum {

struct machine_image {
  std::array<std::uint8_t, 49152> ram{};  // 0x4000 to 0xFFFF
  std::vector<unsigned char> rom;         // the snapshot's own ROM, or empty
  std::uint16_t af = 0, bc = 0, de = 0, hl = 0, af_ = 0, bc_ = 0, de_ = 0, hl_ = 0;
  std::uint16_t ix = 0, iy = 0, sp = 0, pc = 0;
  std::uint8_t i = 0, r = 0, im = 0;
  bool iff1 = false, iff2 = false, halted = false;
  unsigned tstates = 0;  // into the frame
  std::uint8_t out_ula = 7;
};

/// Whether libspectrum takes the file for a snapshot of the forms it reads
/// whole (.z80, .sna, .szx).
bool is_snapshot(std::span<const unsigned char> file, const std::string& name);

/// The snapshot's machine; a fatal_error for one that is no 48K Spectrum's
/// or cannot be read, saying which.
machine_image read_snapshot(std::span<const unsigned char> file, const std::string& name);

}  // namespace quorvane::spectrum
