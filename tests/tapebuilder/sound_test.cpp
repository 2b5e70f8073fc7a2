// A tape as sound: an output name ending in .wav writes the signal a
// cassette recorder plays, read back here through libsndfile and taken
// apart pulse by pulse as the ROM's loader times them: the pilot tone, the
// sync pulses, each bit as two pulses, the pauses between the blocks.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "media/wav.h"
#include "tape_support.h"

namespace {

constexpr double tstates_per_sample = 3500000.0 / 44100;

// The lengths of the pulses, in T-states: the time from one change of
// sign of the signal to the next.
std::vector<double> pulses(const std::string& file, int& rate) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  std::vector<double> lengths;
  if (!sf) return lengths;
  rate = info.samplerate;
  std::vector<float> samples(std::size_t(info.frames));
  samples.resize(std::size_t(sf_read_float(sf, samples.data(), sf_count_t(samples.size()))));
  sf_close(sf);
  std::size_t last = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    if ((samples[i] >= 0) != (samples[i - 1] >= 0)) {
      if (last) lengths.push_back(double(i - last) * tstates_per_sample);
      last = i;
    }
  return lengths;
}

bool near(double got, double want) { return got > want - 120 && got < want + 120; }

// One standard block as its pulses say: how many pilot pulses, the sync
// pulses, and the bytes of its bits; `at` moves past it.
struct heard_block {
  int pilot = 0;
  double sync1 = 0, sync2 = 0;
  std::string bytes;
  double pause = 0;  // the pulse after it, in T-states
};

heard_block hear(const std::vector<double>& p, std::size_t& at) {
  heard_block b;
  while (at < p.size() && near(p[at], 2168)) ++b.pilot, ++at;
  if (at + 2 > p.size()) return b;
  b.sync1 = p[at++], b.sync2 = p[at++];
  int bits = 0;
  unsigned char byte = 0;
  for (; at + 1 < p.size() && p[at] < 2500 && p[at + 1] < 2500; at += 2) {
    byte = static_cast<unsigned char>(byte << 1 | (p[at] + p[at + 1] > 2565));
    if (++bits % 8 == 0) b.bytes += char(byte);
  }
  // The loader sees the block end where the pause begins; a short pulse
  // into it is the level going low.
  while (at < p.size() && p[at] < 20000) ++at;
  if (at < p.size()) b.pause = p[at++];
  return b;
}

TEST(Sound, TheTapeAsTheRomTimesIt) {
  if (!quorvane::media::wav_supported()) {
    if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") FAIL() << "no libsndfile in CI";
    GTEST_SKIP() << "built without libsndfile";
  }
  test::temp_dir d;
  test::write_file(d / "p.bas", "10 PRINT \"hi\"\n");
  std::string wav = (d / "p.wav").string(), tap = (d / "p.tap").string();
  ASSERT_EQ(tapetest::run_tape({"-o", wav, (d / "p.bas").string() + ",name=heard,header-pause=700"}).status, 0);
  ASSERT_EQ(tapetest::run_tape({"-o", tap, (d / "p.bas").string() + ",name=heard"}).status, 0);
  std::string blocks = test::read_file(tap);
  int rate = 0;
  std::vector<double> p = pulses(wav, rate);
  EXPECT_EQ(rate, 44100);
  std::size_t at = 0;
  heard_block header = hear(p, at), data = hear(p, at);
  // The TAP file's blocks, each behind its two-byte length.
  std::size_t header_size = blocks[0] & 0xFF;
  EXPECT_EQ(test::to_hex(header.bytes), test::to_hex(blocks.substr(2, header_size)));
  EXPECT_EQ(test::to_hex(data.bytes), test::to_hex(blocks.substr(4 + header_size)));
  EXPECT_NEAR(header.pilot, 8063, 1);
  EXPECT_NEAR(data.pilot, 3223, 1);
  for (const heard_block* b : {&header, &data}) {
    EXPECT_NEAR(b->sync1 + b->sync2, 667 + 735, 120);
    EXPECT_LT(b->sync1, b->sync2 + 120);
  }
  EXPECT_NEAR(header.pause, 700 * 3500, 3500 * 2);
}

}  // namespace
