// What quorvane-run records as a run goes: the beeper's sound as a WAV
// (read back through libsndfile), pictures of chosen frames, and an
// animated GIF (read back through giflib).
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <png.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "run/recordings.h"
#include "run_support.h"

namespace {

struct sound {
  int rate = 0, channels = 0;
  std::vector<float> samples;
};

sound read_wav(const std::string& file) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  sound s;
  if (!sf) return s;
  s.rate = info.samplerate, s.channels = info.channels;
  s.samples.resize(std::size_t(info.frames) * std::size_t(info.channels));
  s.samples.resize(std::size_t(sf_read_float(sf, s.samples.data(), sf_count_t(s.samples.size()))));
  sf_close(sf);
  return s;
}

// The frequency from the rising zero crossings between `from` and `to`
// seconds: whole periods over the time they took; 0 when none.
double frequency(const sound& s, double from, double to) {
  std::vector<std::size_t> rising;
  auto first = std::size_t(from * s.rate), last = std::min(s.samples.size(), std::size_t(to * s.rate));
  for (std::size_t i = std::max<std::size_t>(first, 1); i < last; ++i)
    if (s.samples[i - 1] < 0 && s.samples[i] >= 0) rising.push_back(i);
  if (rising.size() < 2) return 0;
  return double(rising.size() - 1) * s.rate / double(rising.back() - rising.front());
}

// How long the sound is louder than a whisper, in seconds.
double sounding(const sound& s) {
  std::size_t n = 0;
  for (float v : s.samples) n += std::fabs(v) > 0.01f;
  return double(n) / s.rate;
}

struct tone_case {
  const char* name;
  const char* program;
  double hz;       // 0: silence
  double seconds;  // how long it sounds
};

const tone_case tones[] = {
    {"middle_c", "10 BEEP 1,0\n", 261.63, 1.0},
    {"an_octave_up", "10 BEEP .5,12\n", 523.25, 0.5},
    {"a_below", "10 BEEP .5,-3\n", 220.0, 0.5},
    {"silence", "10 PRINT \"quiet\"\n", 0, 0},
};

class Tone : public testing::TestWithParam<tone_case> {};

// The ROM's BEEP, timed by T-states, at the pitch it names within 1 %.
TEST_P(Tone, BeepAtItsPitch) {
  const tone_case& c = GetParam();
  runtest::program_file p(c.program);
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    std::string wav = (p.dir / "sound.wav").string();
    test::result r = runtest::run_on(rom, {"-q", "--wav", wav, p.path});
    ASSERT_EQ(r.status, 0) << r.err;
    sound s = read_wav(wav);
    ASSERT_EQ(s.rate, 44100);
    ASSERT_EQ(s.channels, 1);
    EXPECT_NEAR(sounding(s), c.seconds, 0.05);
    double hz = frequency(s, 0, double(s.samples.size()) / s.rate);
    if (c.hz == 0) {
      EXPECT_EQ(hz, 0);
    } else {
      EXPECT_NEAR(hz, c.hz, c.hz / 100);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sound, Tone, testing::ValuesIn(tones),
                         [](const testing::TestParamInfo<tone_case>& i) { return std::string(i.param.name); });

// With --wav-tape the tape's signal is heard as the ROM's loader reads it:
// first the header's pilot tone, 2168 T-states a half period (807 Hz).
TEST(Sound, TheTapeAsTheLoaderHearsIt) {
  runtest::program_file p("10 PRINT \"loaded\"\n");
  std::string wav = (p.dir / "tape.wav").string();
  test::result r = runtest::run_on(runtest::roms().front(), {"-q", "--real-tape", "--wav-tape", "--wav", wav, p.path});
  ASSERT_EQ(r.status, 0) << r.err;
  sound s = read_wav(wav);
  EXPECT_NEAR(frequency(s, 0.5, 1.5), 3500000.0 / (2 * 2168), 4);
  // Loading at the speed of a tape takes seconds.
  EXPECT_GT(sounding(s), 4);
}

TEST(Sound, TapeSoundOnlyIntoAWav) {
  runtest::program_file p("10 PRINT 1\n");
  test::result r = runtest::run({"--wav-tape", p.path});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "quorvane-run: --wav-tape records into the --wav FILE, and there is none");
}

struct rgb_picture {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::string pixel(unsigned x, unsigned y) const {
    auto at = rgb.begin() + (std::size_t(y) * width + x) * 3;
    return test::to_hex(std::string(at, at + 3));
  }
};

rgb_picture read_png(const std::string& file) {
  std::string bytes = test::read_file(file);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  rgb_picture p;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return p;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
  p.width = image.width, p.height = image.height;
  return p;
}

// The fifteen colours as the pictures show them: plain at 0xD7, BRIGHT at
// 0xFF, BRIGHT black as black; green, red, blue from bits 2, 1, 0.
std::string colour_hex(int colour, bool bright) {
  const char* on = bright ? "FF" : "D7";
  auto gun = [&](int bit) { return std::string(colour & bit ? on : "00"); };
  return gun(2) + " " + gun(4) + " " + gun(1);
}

// Every colour as PAPER, plain and BRIGHT, in the cells of the top row;
// every colour as the border.
TEST(Pictures, TheFifteenColoursAndTheBorder) {
  for (int border = 0; border < 8; ++border) {
    SCOPED_TRACE(border);
    runtest::program_file p(
        "10 CLS: FOR b=0 TO 1: FOR c=0 TO 7: PRINT PAPER c; BRIGHT b;\" \";: NEXT c: NEXT b\n"
        "20 BORDER " +
        std::to_string(border) + "\n");
    std::string png = (p.dir / "colours.png").string();
    test::result r = runtest::run_on(runtest::roms().front(), {"-q", "--png", png, p.path});
    ASSERT_EQ(r.status, 0) << r.err;
    rgb_picture pic = read_png(png);
    ASSERT_EQ(pic.width, 640u);
    EXPECT_EQ(pic.pixel(0, 0), colour_hex(border, false));
    EXPECT_EQ(pic.pixel(639, 511), colour_hex(border, false));
    if (border) continue;
    for (int cell = 0; cell < 16; ++cell)  // the middle of each cell, 2 x 2 a pixel behind 32 of border
      EXPECT_EQ(pic.pixel(2 * (32 + 8 * cell + 4), 2 * (32 + 4)), colour_hex(cell % 8, cell >= 8)) << cell;
  }
}

// --png-at: the screen of each frame named, counted from LOAD "", in a
// file named after --png's; a frame after the end shows the screen the
// run ended on.
TEST(Pictures, PicturesOfChosenFrames) {
  runtest::program_file p("10 BORDER 1: PAUSE 100: BORDER 2: PAUSE 100\n");
  std::string png = (p.dir / "shot.png").string();
  test::result r = runtest::run_on(runtest::roms().front(), {"-q", "--png", png, "--png-at", "0", "--png-at", "60",
                                                             "--png-at", "200", "--png-at", "9999", p.path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_png((p.dir / "shot-0.png").string()).pixel(0, 0), colour_hex(7, false));  // as the ROM leaves it
  EXPECT_EQ(read_png((p.dir / "shot-60.png").string()).pixel(0, 0), colour_hex(1, false));
  EXPECT_EQ(read_png((p.dir / "shot-200.png").string()).pixel(0, 0), colour_hex(2, false));
  EXPECT_EQ(test::read_file(p.dir / "shot-9999.png"), test::read_file(png));
}

TEST(Pictures, FramePictureNames) {
  using quorvane::run::frame_picture_name;
  EXPECT_EQ(frame_picture_name("out/shot.png", "game.bas", 50), "out/shot-50.png");
  EXPECT_EQ(frame_picture_name("shot.PNG", "game.bas", 7), "shot-7.PNG");
  EXPECT_EQ(frame_picture_name("shot", "game.bas", 7), "shot-7.png");
  EXPECT_EQ(frame_picture_name("", "dir/game.bas", 50), "game-50.png");
  EXPECT_EQ(frame_picture_name("", "-", 0), "stdin-0.png");
}

struct gif_frame {
  int left, top, width, height, delay;
};

// The GIF's frames, and the last one drawn over all before it.
struct animation {
  int width = 0, height = 0;
  std::vector<gif_frame> frames;
  std::vector<GifColorType> palette;
  std::vector<int> composed;  // colour indices, row after row
  std::string pixel(int x, int y) const {
    const GifColorType& c = palette.at(std::size_t(composed.at(std::size_t(y * width + x))));
    return test::to_hex(std::string{char(c.Red), char(c.Green), char(c.Blue)});
  }
};

animation read_gif(const std::string& file) {
  animation a;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (!gif) return a;
  if (DGifSlurp(gif) == GIF_OK && gif->SColorMap) {
    a.width = gif->SWidth, a.height = gif->SHeight;
    a.palette.assign(gif->SColorMap->Colors, gif->SColorMap->Colors + gif->SColorMap->ColorCount);
    a.composed.assign(std::size_t(a.width * a.height), 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& im = gif->SavedImages[i];
      GraphicsControlBlock gcb{};
      DGifSavedExtensionToGCB(gif, i, &gcb);
      const GifImageDesc& d = im.ImageDesc;
      a.frames.push_back({d.Left, d.Top, d.Width, d.Height, gcb.DelayTime});
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x)
          a.composed[std::size_t((d.Top + y) * a.width + d.Left + x)] = im.RasterBits[y * d.Width + x];
    }
  }
  DGifCloseFile(gif, &error);
  return a;
}

// Every 2nd frame of 10: frames 0, 2, ... 10, each shown for 4
// hundredths; the picture at the Spectrum's size with its border.
TEST(Pictures, AnAnimatedGif) {
  runtest::program_file p("10 BORDER 2: PRINT \"gif\": PAUSE 0\n");
  std::string gif = (p.dir / "run.gif").string();
  test::result r = runtest::run_on(
      runtest::roms().front(), {"-q", "--until", "frames", "--frames", "10", "--gif", gif, "--gif-every", "2", p.path});
  ASSERT_EQ(r.status, 4) << r.err;  // at the limit, waiting at PAUSE 0
  animation a = read_gif(gif);
  EXPECT_EQ(a.width, 320);
  EXPECT_EQ(a.height, 256);
  ASSERT_EQ(a.frames.size(), 6u);
  for (const gif_frame& f : a.frames) EXPECT_EQ(f.delay, 4);
  EXPECT_EQ(a.frames[0].width, 320);  // the first whole, the others what changed
  EXPECT_EQ(a.pixel(0, 0), colour_hex(2, false));
  EXPECT_EQ(a.pixel(319, 255), colour_hex(2, false));
  EXPECT_EQ(a.pixel(32, 32), colour_hex(7, false));  // paper: no character inks its top left pixel
}

// FLASH cells swap INK and PAPER every 16 frames in the GIF (a PNG shows
// them as not flashing).
TEST(Pictures, FlashInTheGif) {
  runtest::program_file p("10 PRINT FLASH 1;\" \": PAUSE 0\n");
  std::string gif = (p.dir / "flash.gif").string();
  test::result r =
      runtest::run_on(runtest::roms().front(), {"-q", "--until", "frames", "--frames", "64", "--gif", gif, p.path});
  ASSERT_EQ(r.status, 4) << r.err;  // at the limit, waiting at PAUSE 0
  animation a = read_gif(gif);
  ASSERT_EQ(a.frames.size(), 65u);
  int changes = 0;
  for (std::size_t i = 1; i < a.frames.size(); ++i) changes += a.frames[i].width > 1;
  EXPECT_GE(changes, 3);
  EXPECT_LE(changes, 5);
}

}  // namespace
