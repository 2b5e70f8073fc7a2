// SAVE out: the ROM's byte saver, SA-BYTES, met at its entry as the loader
// is, and every block it would have put on tape kept as a TAP block.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "spectrum/machine.h"

namespace quorvane::spectrum {

/// The entry of the ROM's SA-BYTES, the same in the 48K ROM and in OpenSE.
inline constexpr std::uint16_t sa_bytes = 0x04C2;

/// Does the ROM have its byte saver at sa_bytes (LD HL,SA/LD-RET there)?
bool has_rom_saver(std::span<const unsigned char> rom);

class tape_recorder {
 public:
  /// The CPU is at sa_bytes: A the flag, IX the first byte, DE how many.
  /// Keeps the block (flag, bytes, checksum) and returns from the saver as
  /// it returns when the block has gone out.
  void record(machine& m);
  /// Every block saved, as a TAP file; empty when nothing was.
  const std::vector<unsigned char>& tap() const { return tap_; }
  int blocks() const { return blocks_; }

 private:
  std::vector<unsigned char> tap_;
  int blocks_ = 0;
};

}  // namespace quorvane::spectrum
