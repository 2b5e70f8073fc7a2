#include "spectrum/tape_recorder.h"

namespace quorvane::spectrum {

bool has_rom_saver(std::span<const unsigned char> rom) {
  return rom.size() > sa_bytes + 2u && rom[sa_bytes] == 0x21 && rom[sa_bytes + 1] == 0x3F && rom[sa_bytes + 2] == 0x05;
}

void tape_recorder::record(machine& m) {
  auto flag = std::uint8_t(m.reg(regAF) >> 8);
  std::uint16_t from = m.reg(regIX), length = m.reg(regDE);
  std::size_t size = std::size_t(length) + 2;  // the flag and the checksum
  // A TAP block holds at most 65535 bytes with its flag and checksum.
  if (size > 0xFFFF) size = 0xFFFF, length = std::uint16_t(size - 2);
  tap_.push_back(std::uint8_t(size));
  tap_.push_back(std::uint8_t(size >> 8));
  tap_.push_back(flag);
  std::uint8_t parity = flag;
  for (std::uint16_t i = 0; i < length; ++i) {
    std::uint8_t b = m.peek(std::uint16_t(from + i));
    tap_.push_back(b);
    parity ^= b;
  }
  tap_.push_back(parity);
  ++blocks_;
  m.return_from_call();
}

}  // namespace quorvane::spectrum
