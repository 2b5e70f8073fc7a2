#include "tape.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace speccy {

namespace {

// The timings of the ROM's SA-BYTES routine, in T-states of the 3.5 MHz Z80.
// The loader LD-BYTES measures the time between edges and accepts anything
// near these, so pulse-level playback at exactly these lengths loads as a
// real tape recorder would.
constexpr unsigned kPilotPulse = 2168;
constexpr unsigned kHeaderPilotPulses = 8063;  // flag < 128: about 5 s of tone
constexpr unsigned kDataPilotPulses = 3223;    // flag >= 128: about 2 s
constexpr unsigned kSync1 = 667;
constexpr unsigned kSync2 = 735;
constexpr unsigned kZeroPulse = 855;  // a 0 bit is two of these
constexpr unsigned kOnePulse = 1710;  // a 1 bit is two of these
constexpr unsigned kTStatesPerMs = 3500;

unsigned le16(const std::vector<uint8_t>& b, size_t at) {
  if (at + 2 > b.size()) throw std::runtime_error("tape file truncated");
  return b[at] | b[at + 1] << 8;
}

std::vector<TapeBlock> parse_tap(const std::vector<uint8_t>& f) {
  std::vector<TapeBlock> blocks;
  size_t at = 0;
  while (at < f.size()) {
    unsigned len = le16(f, at);
    at += 2;
    if (at + len > f.size()) throw std::runtime_error("TAP block runs past the end of the file");
    TapeBlock b;
    b.data.assign(f.begin() + at, f.begin() + at + len);
    blocks.push_back(std::move(b));
    at += len;
  }
  return blocks;
}

std::vector<TapeBlock> parse_tzx(const std::vector<uint8_t>& f) {
  std::vector<TapeBlock> blocks;
  size_t at = 10;  // "ZXTape!", 0x1A, major and minor version
  while (at < f.size()) {
    uint8_t id = f[at++];
    switch (id) {
      case 0x10: {  // standard speed data: pause, length, data
        TapeBlock b;
        b.pause_ms = le16(f, at);
        unsigned len = le16(f, at + 2);
        at += 4;
        if (at + len > f.size()) throw std::runtime_error("TZX block runs past the end of the file");
        b.data.assign(f.begin() + at, f.begin() + at + len);
        blocks.push_back(std::move(b));
        at += len;
        break;
      }
      case 0x30:  // text description: one length byte and the text
        if (at >= f.size()) throw std::runtime_error("TZX text block truncated");
        at += 1 + f[at];
        break;
      case 0x32:  // archive info: a 16-bit length and the fields
        at += 2 + le16(f, at);
        break;
      default:
        throw std::runtime_error("TZX block type " + std::to_string(id) + " not supported");
    }
  }
  if (at > f.size()) throw std::runtime_error("TZX file truncated");
  return blocks;
}

}  // namespace

std::vector<TapeBlock> read_tape_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const char magic[] = "ZXTape!\x1a";
  if (f.size() >= 10 && std::equal(magic, magic + 8, f.begin())) return parse_tzx(f);
  return parse_tap(f);
}

TapePlayer::TapePlayer(const std::vector<TapeBlock>& blocks) {
  uint64_t t = 0;
  bool high = false;
  auto pulse = [&](unsigned len) {
    t += len;
    edges_.push_back(t);
    high = !high;
  };
  for (const TapeBlock& b : blocks) {
    bool header = !b.data.empty() && b.data[0] < 128;
    unsigned pilots = header ? kHeaderPilotPulses : kDataPilotPulses;
    for (unsigned i = 0; i < pilots; ++i) pulse(kPilotPulse);
    pulse(kSync1);
    pulse(kSync2);
    for (uint8_t byte : b.data)
      for (int bit = 7; bit >= 0; --bit) {
        unsigned len = (byte >> bit & 1) ? kOnePulse : kZeroPulse;
        pulse(len);
        pulse(len);
      }
    last_data_edge_ = t;
    // The pause: the signal goes low a millisecond after the last edge and
    // stays there, so the next pilot tone starts from silence.
    if (b.pause_ms > 0) {
      if (high) pulse(kTStatesPerMs);
      t += uint64_t(b.pause_ms) * kTStatesPerMs;
    }
  }
  total_ = t;
}

bool TapePlayer::level(uint64_t now) {
  if (!playing_) return false;
  while (next_ < edges_.size() && start_ + edges_[next_] <= now) {
    level_ = !level_;
    ++next_;
  }
  return level_;
}

bool TapePlayer::finished(uint64_t now) const { return playing_ && now >= start_ + last_data_edge_; }

}  // namespace speccy
