// quorvane-tape's tapes read by software that nobody on this project wrote:
// tzxlist and tapeconv of fuse-emulator-utils.  A tape of every part kind
// must list as the blocks it was built from, and tapeconv must turn its TZX
// form into exactly its TAP form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tape_support.h"

namespace {

using namespace tapetest;

bool have_fuse_tools() {
  if (std::filesystem::exists("/usr/bin/tzxlist") && std::filesystem::exists("/usr/bin/tapeconv")) return true;
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") ADD_FAILURE() << "CI must run the fuse-emulator-utils checks";
  return false;
}

struct every_kind {
  test::temp_dir d;
  std::vector<std::string> parts;
  every_kind() {
    test::write_file(d / "loader.bas", "10 LOAD \"\" SCREEN$: LOAD \"\" CODE\n");
    test::write_file(d / "code.bin", test::hex("3E 02 D3 FE C9"));
    test::write_file(d / "v.txt", "1 2 3\n");
    test::write_file(d / "s.txt", "AB\nCD\n");
    parts = {(d / "loader.bas").string() + ",name=game,autostart=10",
             "screen:" + fixture("screen.png") + ",name=pic",
             "code:" + (d / "code.bin").string() + ",at=32768,name=border",
             "data:" + (d / "v.txt").string() + ",name=v,var=a()",
             "data:" + (d / "s.txt").string() + ",name=s,var=s$()",
             "headerless:" + (d / "code.bin").string() + ",flag=7"};
  }
  std::string make(std::vector<std::string> options) {
    options.insert(options.end(), parts.begin(), parts.end());
    test::result r = run_tape(options);
    EXPECT_EQ(r.status, 0) << r.err;
    return options[1];
  }
};

TEST(FuseTools, TzxlistSeesEveryBlock) {
  if (!have_fuse_tools()) GTEST_SKIP() << "fuse-emulator-utils not installed";
  every_kind k;
  std::string tzx =
      k.make({"-o", (k.d / "t.tzx").string(), "-d", "My game", "--title", "Game", "--author", "Me", "--year", "1984"});
  test::result listed = test::run_program("/usr/bin/tzxlist", {tzx});
  ASSERT_EQ(listed.status, 0) << listed.err;
  std::istringstream in(listed.out);
  std::string shown;
  const char* kept[] = {"Block type", "Comment:", "Title:", "Author:",  "Year:",
                        "Program:",   "Bytes:",   "Array:", "Checksum", "Pause length"};
  for (std::string line; std::getline(in, line);) {
    if (std::none_of(std::begin(kept), std::end(kept), [&](const char* k) { return line.find(k) != line.npos; }))
      continue;
    if (line.find("Checksum: 0x") != line.npos && line.ends_with(" (PASS)")) line = "checksum sound";
    line.erase(line.find_last_not_of(' ') + 1);
    shown += line.substr(line.find_first_not_of(' ')) + "\n";
  }
  std::string pair_end = "checksum sound\nPause length: 3000 ms\n";
  std::string data = "Block type 0x10 (Standard Speed Data)\n";
  EXPECT_EQ(shown,
            "Block type 0x30 (Comment)\nComment: My game\n"
            "Block type 0x32 (Archive Info)\nFull Title: Game\nAuthor: Me\nYear: 1984\n" +
                data + "Program: \"game      \" LINE 10\n" + pair_end + data + pair_end + data +
                "Bytes: \"pic       \" SCREEN$  16384, 6912\n" + pair_end + data + pair_end + data +
                "Bytes: \"border    \" CODE  32768, 5\n" + pair_end + data + pair_end + data +
                "Number Array: \"v         \" DATA A()\n" + pair_end + data + pair_end + data +
                "Character Array: \"s         \" DATA S$()\n" + pair_end + data + pair_end + data + pair_end);
}

TEST(FuseTools, TapeconvTurnsTheTzxIntoTheTap) {
  if (!have_fuse_tools()) GTEST_SKIP() << "fuse-emulator-utils not installed";
  every_kind k;
  std::string tzx = k.make({"-o", (k.d / "t.tzx").string(), "-d", "text", "--year", "1984"});
  std::string tap = k.make({"-o", (k.d / "t.tap").string()});
  std::string converted = (k.d / "converted.tap").string();
  test::result r = test::run_program("/usr/bin/tapeconv", {tzx, converted});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::to_hex(test::read_file(converted)), test::to_hex(test::read_file(tap)));
}

}  // namespace
