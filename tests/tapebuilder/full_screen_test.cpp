// The full-height screen fixture (fixtures/full-screen.png, written with
// make-full-screen.pl beside the 6912 bytes it must give): every pixel row
// and character row of all three thirds, two colours a cell.  Built into a
// tape, it must give exactly those bytes; taken apart again with -x, the
// picture must come back pixel for pixel.  (emu-full-screen.sh loads the
// tape on the emulated Spectrum.)
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "support/process.h"
#include "tape_support.h"
#include "media/png.h"

namespace {

using tapetest::fixture;
using tapetest::run_tape;

quorvane::media::rgb_image picture(const std::string& file) {
  std::string png = test::read_file(file);
  return quorvane::media::decode_png({reinterpret_cast<const unsigned char*>(png.data()), png.size()}, 256, 192);
}

// Where the two pictures first differ, or "" when they are the same.
std::string first_difference(const quorvane::media::rgb_image& got, const quorvane::media::rgb_image& want) {
  if (got.width != want.width || got.height != want.height)
    return std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " + std::to_string(want.width) +
           "x" + std::to_string(want.height);
  for (std::size_t i = 0; i < want.rgb.size(); i += 3)
    if (!std::equal(&got.rgb[i], &got.rgb[i] + 3, &want.rgb[i])) {
      std::size_t pixel = i / 3;
      return "pixel (" + std::to_string(pixel % want.width) + ", " + std::to_string(pixel / want.width) + ") is " +
             test::to_hex(std::string(&got.rgb[i], &got.rgb[i] + 3)) + " instead of " +
             test::to_hex(std::string(&want.rgb[i], &want.rgb[i] + 3));
    }
  return "";
}

TEST(FullScreen, BuiltAsTheSpectrumLaysItOutAndExtractedPixelForPixel) {
  test::temp_dir d;
  std::string tap = (d / "picture.tap").string();
  test::result made = run_tape({"-o", tap, "screen:" + fixture("full-screen.png") + ",name=picture"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");

  // The header block (2 + 19 bytes), then the data block: length, flag 255,
  // the screen, checksum.
  std::string tape = test::read_file(tap);
  std::string screen = test::read_file(fixture("full-screen.scr"));
  ASSERT_EQ(tape.size(), 21u + 2 + 1 + 6912 + 1);
  EXPECT_EQ(tape.substr(21, 3), tapetest::word(6914) + "\xFF");
  std::string built = tape.substr(24, 6912);
  std::size_t at = std::mismatch(built.begin(), built.end(), screen.begin()).first - built.begin();
  EXPECT_EQ(at, screen.size()) << "screen byte " << at << " is " << test::to_hex(built.substr(at, 1)) << " instead of "
                               << test::to_hex(screen.substr(at, 1));

  test::result x = run_tape({"-x", tap, (d / "parts").string()});
  ASSERT_EQ(x.status, 0) << x.err;
  EXPECT_EQ(test::read_file(d / "parts" / "picture.scr"), screen);
  EXPECT_EQ(first_difference(picture((d / "parts" / "picture.png").string()), picture(fixture("full-screen.png"))), "");
}

}  // namespace
