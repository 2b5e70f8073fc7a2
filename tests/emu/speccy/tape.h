// A tape deck for the emulated Spectrum: reads TAP and TZX files and plays
// their blocks as the square wave that the ROM's loader sees on the EAR bit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace speccy {

// One block as the ROM sees it: flag byte, payload and checksum, all in data.
struct TapeBlock {
  std::vector<uint8_t> data;
  unsigned pause_ms = 1000;  // silence after the block
};

// Reads a .tap or .tzx file (chosen by its first bytes, not its name).
// Throws std::runtime_error on a file it cannot read or a block it does not
// know.
std::vector<TapeBlock> read_tape_file(const std::string& path);

// The blocks turned into edges: the times, in T-states from the start of
// play, at which the signal on EAR flips.
class TapePlayer {
 public:
  explicit TapePlayer(const std::vector<TapeBlock>& blocks);

  void start(uint64_t now) {
    start_ = now;
    playing_ = true;
  }
  bool playing() const { return playing_; }
  // The EAR level at absolute time now; time only moves forward.
  bool level(uint64_t now);
  // True once the last edge of the last block's data has gone by (its pause
  // may still be running).
  bool finished(uint64_t now) const;
  // T-states from the start of play to the end of the last pause.
  uint64_t length() const { return total_; }

 private:
  std::vector<uint64_t> edges_;  // times relative to the start of play
  size_t next_ = 0;
  bool level_ = false;
  bool playing_ = false;
  uint64_t start_ = 0;
  uint64_t total_ = 0;
  uint64_t last_data_edge_ = 0;
};

}  // namespace speccy
