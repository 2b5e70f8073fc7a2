// The three output forms, byte for byte, and what tape readers rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "e2e/convert.h"

using namespace test;

namespace {

// One run of the binary and the file it should write. The word "OUT" among the options stands for
// the output path, which is known only once the test has its directory.
struct tape_case {
  const char* what;
  std::vector<std::string> options;
  std::string listing;
  std::string bytes;  // hexadecimal
};

class TapeLayout : public ::testing::TestWithParam<tape_case> {};

TEST_P(TapeLayout, WritesExactBytes) {
  const tape_case& c = GetParam();
  temp_dir dir;
  std::vector<std::string> args = c.options;
  args.push_back((dir / "in.bas").string());
  write_file(dir / "in.bas", c.listing);
  // Only a whole word equal to "OUT" is replaced, so the path must be an argument of its own and
  // not glued to -o.
  for (auto& a : args)
    if (a == "OUT") a = (dir / "out").string();
  result r = run_quorvane(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "\"" + (dir / "out").string() + "\" : Compiled.\n");
  EXPECT_EQ(to_hex(read_file(dir / "out")), to_hex(hex(c.bytes)));
  const std::string out = read_file(dir / "out");
  // A tape starts with the TZX signature or with the length word 13 00 of a TAP header block. The
  // explicit size 2 keeps the zero byte, which would otherwise end the literal.
  if (out.rfind("ZXTape!", 0) != 0 && out.rfind(std::string("\x13\0", 2), 0) != 0) return;  // raw
  // An independent reader must take the tape: every block's checksum passes.
  if (!std::filesystem::exists("/usr/bin/tzxlist")) {
    // CI set to any value makes the missing tool a failure here.
    if (std::getenv("CI")) FAIL() << "tzxlist (fuse-emulator-utils) is missing";
    GTEST_SKIP() << "tzxlist (fuse-emulator-utils) is not installed";
  }
  result listed = run_program("/usr/bin/tzxlist", {(dir / "out").string()});
  EXPECT_EQ(listed.out.find("FAIL"), std::string::npos) << listed.out;
  std::size_t passes = 0;
  // The ++at steps past the match just counted, or find would return the same one for ever.
  for (std::size_t at = 0; (at = listed.out.find("(PASS)", at)) != std::string::npos; ++at) ++passes;
  // One pass for the header block and one for the data block.
  EXPECT_EQ(passes, 2u) << listed.out;
}

// The 9-byte image 00 0A 05 00 F5 22 41 22 0D is line 10: PRINT "A".
const std::string hello_image = "000A0500 F5224122 0D";

// Without -a the header's auto-start word is 0080, that is 0x8000, while -a 0 gives 0000. In the
// TZX cases the byte after 30 is the length of the text, 1B for 27 characters, and must change
// with it; B80B is a pause of 0x0BB8 = 3000 ms. The name abcdefghijKL is cut to ten characters in
// both the header and the text.
INSTANTIATE_TEST_SUITE_P(
    Forms, TapeLayout,
    ::testing::Values(tape_case{"empty TAP",
                                {"-t", "1", "-o", "OUT"},
                                "",
                                "1300 00 00 20202020202020202020 0000 0080 0000 80 0200 FF FF"},
                      tape_case{"empty TZX",
                                {"-o", "OUT"},
                                "",
                                "5A5854617065211A 01 0D 30 1B" + to_hex("\"\" created by Quorvane 1.1c") +
                                    "10 B80B 1300 00 00 20202020202020202020 0000 0080 0000 80"
                                    "10 B80B 0200 FF FF"},
                      tape_case{"empty raw", {"-t", "0", "-o", "OUT"}, "", ""},
                      tape_case{"named TAP with auto-start",
                                {"-n", "hello", "-a", "10", "-t", "1", "-o", "OUT"},
                                "10 PRINT \"A\"\n",
                                "1300 00 00 68656C6C6F2020202020 0900 0A00 0900 48 0B00 FF" + hello_image + "49"},
                      tape_case{"named TZX with auto-start",
                                {"-n", "hello", "-a", "10", "-o", "OUT"},
                                "10 PRINT \"A\"\n",
                                "5A5854617065211A 01 0D 30 20" + to_hex("\"hello\" created by Quorvane 1.1c") +
                                    "10 B80B 1300 00 00 68656C6C6F2020202020 0900 0A00 0900 48"
                                    "10 B80B 0B00 FF" +
                                    hello_image + "49"},
                      tape_case{"raw image", {"-o", "OUT", "-r"}, "10 PRINT \"A\"\n", hello_image},
                      tape_case{"ten-character name unpadded, auto-start 0",
                                {"-n", "abcdefghijKL", "-a", "0", "-t", "2", "-o", "OUT"},
                                "",
                                "5A5854617065211A 01 0D 30 25" + to_hex("\"abcdefghij\" created by Quorvane 1.1c") +
                                    "10 B80B 1300 00 00 6162636465666768696A 0000 0000 0000 0B"
                                    "10 B80B 0200 FF FF"}),
    case_name);

TEST(TapeOutput, StandardOutputCarriesTheTapeAndStaysOpen) {
  result r = run_quorvane({"-t", "1", "-o", "-", "-"}, "");
  ASSERT_EQ(r.status, 0);
  // The same bytes as the "empty TAP" case. All of standard output is compared, so a message
  // printed there would fail the test; it belongs on standard error.
  EXPECT_EQ(to_hex(r.out), to_hex(hex("1300 00 00 20202020202020202020 0000 0080 0000 80 0200 FF FF")));
  EXPECT_EQ(r.err, compiled_stdout);
}

}  // namespace
