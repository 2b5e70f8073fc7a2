// --save-to: every SAVE the program makes goes into saved.tap in the
// folder, header and data, the ROM's own bytes, read back by quorvane-list
// and by Fuse's tzxlist; without it SAVE waits for its key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "run_support.h"

namespace {

const char* const saver =
    "10 SAVE \"prog\" LINE 10\n"
    "20 SAVE \"code\" CODE 16384,16\n"
    "30 SAVE \"pic\" SCREEN$\n"
    "40 DIM a(3): LET a(2)=7: SAVE \"arr\" DATA a()\n"
    "50 PRINT \"saved\"\n";

bool have_tzxlist() {
  if (std::filesystem::exists("/usr/bin/tzxlist")) return true;
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") ADD_FAILURE() << "CI must run tzxlist (fuse-emulator-utils)";
  return false;
}

TEST(Saves, EverySaveOnATapeOfItsOwn) {
  runtest::program_file p(saver, "saver.bas");
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    test::temp_dir out;
    test::result r = runtest::run_on(rom, {"--save-to", out.path.string(), p.path});
    EXPECT_EQ(r.err, "0 OK, 50:1\n");
    EXPECT_EQ(r.status, 0);
    std::string tape = (out.path / "saved.tap").string();
    ASSERT_TRUE(std::filesystem::exists(tape));
    test::result listed = test::run_program(QUORVANE_LIST_BIN, {tape});
    EXPECT_EQ(listed.out, std::string("# quorvane -n prog -a 10 -t 1\n") + saver);
    if (!have_tzxlist()) continue;
    test::result blocks = test::run_program("/usr/bin/tzxlist", {tape});
    ASSERT_EQ(blocks.status, 0) << blocks.err;
    for (const char* header : {"Program: \"prog      \" LINE 10", "Bytes: \"code      \" CODE  16384, 16",
                               "Bytes: \"pic       \" SCREEN$  16384, 6912", "Number Array: \"arr       \" DATA A()"})
      EXPECT_NE(blocks.out.find(header), std::string::npos) << header << "\n" << blocks.out;
    EXPECT_EQ(blocks.out.find("FAIL"), std::string::npos);  // every checksum as the ROM made it
    EXPECT_NE(blocks.out.find("--= Block #7 =--"), std::string::npos);
    EXPECT_EQ(blocks.out.find("--= Block #8 =--"), std::string::npos);
  }
}

TEST(Saves, WithoutSaveToSaveWaitsForItsKey) {
  runtest::program_file p(saver, "saver.bas");
  test::result r = runtest::run_on(runtest::roms().front(), {p.path});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err.substr(0, 33), "waiting for a key at line 10, wit");
}

}  // namespace
