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
#include "tapebuilder/build.h"
#include "tapebuilder/extract.h"
#include "tapebuilder/options.h"

namespace {

using namespace tapetest;

// Needs both programs. When one is missing and CI is "true", a failure is recorded and false still
// comes back, so the caller's GTEST_SKIP ends the test without undoing that failure.
bool have_fuse_tools() {
  if (std::filesystem::exists("/usr/bin/tzxlist") && std::filesystem::exists("/usr/bin/tapeconv")) return true;
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") ADD_FAILURE() << "CI must run the fuse-emulator-utils checks";
  return false;
}

// The input files and part words of one tape, made once in the constructor, so that two tapes made
// from the same object differ only through the options given to make.
struct every_kind {
  test::temp_dir d;
  std::vector<std::string> parts;
  every_kind() {
    test::write_file(d / "loader.bas", "10 LOAD \"\" SCREEN$: LOAD \"\" CODE\n");
    test::write_file(d / "code.bin", test::hex("3E 02 D3 FE C9"));
    test::write_file(d / "v.txt", "1 2 3\n");
    test::write_file(d / "s.txt", "AB\nCD\n");
    // The tape's blocks come in this order, and the list expected from tzxlist follows it. The
    // first five parts give a header and a data block, the headerless one a single block: 5 * 2 +
    // 1 = 11 standard blocks.
    parts = {(d / "loader.bas").string() + ",name=game,autostart=10",
             "screen:" + fixture("screen.png") + ",name=pic",
             "code:" + (d / "code.bin").string() + ",at=32768,name=border",
             "data:" + (d / "v.txt").string() + ",name=v,var=a()",
             "data:" + (d / "s.txt").string() + ",name=s,var=s$()",
             "headerless:" + (d / "code.bin").string() + ",flag=7"};
  }
  // options must begin with -o and the output path, because options[1] is handed back as the path
  // of the tape. A failed run is reported with EXPECT_EQ, since ASSERT_EQ cannot stand in a
  // function that returns a value.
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
  // Lines without a kept label are dropped, so other details of the tool's output cannot break the
  // comparison. "Title:" also lets "Full Title:" through, as a label may stand anywhere in the
  // line.
  for (std::string line; std::getline(in, line);) {
    if (std::none_of(std::begin(kept), std::end(kept),
                     [&](const char* label) { return line.find(label) != line.npos; }))
      continue;
    // A passed checksum loses its value here, so the expected text needs no checksum bytes. A line
    // without (PASS) stays as it is and makes the comparison below fail.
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
  // The description and the year become TZX blocks that a TAP file has no place for, so the
  // conversion must drop them and still match the TAP built from the same parts.
  std::string tzx = k.make({"-o", (k.d / "t.tzx").string(), "-d", "text", "--year", "1984"});
  std::string tap = k.make({"-o", (k.d / "t.tap").string()});
  std::string converted = (k.d / "converted.tap").string();
  test::result r = test::run_program("/usr/bin/tapeconv", {tzx, converted});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::to_hex(test::read_file(converted)), test::to_hex(test::read_file(tap)));
}

// Tapes that tapeconv wrote (TZX 1.20, 1000 ms behind every block), from
// quorvane-tape's tapes of every part kind and from the project's tapes,
// come back byte for byte from -x.
std::string taken_apart_and_rebuilt(const std::string& tape, const std::filesystem::path& dir) {
  std::string warnings;
  auto x = quorvane::tapebuilder::extract_tape(tape, dir.string(), false,
                                               [&](const quorvane::message& m) { warnings += printed(m); });
  EXPECT_TRUE(x.exact) << tape << ": " << warnings;  // a program with saved variables is warned about, and exact
  // The rebuild starts from the words the extraction gave, not from the tape, so whatever they
  // fail to carry shows up in the caller's comparison.
  auto o = quorvane::tapebuilder::in_directory(quorvane::tapebuilder::parse_options(x.words), dir.string());
  auto bytes = quorvane::tapebuilder::build_tape(o, {});
  return {bytes.begin(), bytes.end()};
}

TEST(FuseTools, TapesTapeconvWroteComeBackFromExtraction) {
  if (!have_fuse_tools()) GTEST_SKIP() << "fuse-emulator-utils not installed";
  every_kind k;
  std::vector<std::string> tapes{
      k.make({"-o", (k.d / "t.tzx").string(), "-d", "text", "--title", "T", "--year", "1984"}),
      k.make({"-o", (k.d / "t.tap").string()})};
  for (const auto& e : std::filesystem::directory_iterator(std::string(QUORVANE_SOURCE_DIR) + "/tests/list/fixtures"))
    if (e.path().extension() == ".tap") tapes.push_back(e.path().string());
  int n = 0;
  for (const std::string& tape : tapes)
    for (const char* to : {".tzx", ".tap"}) {
      // n rises with each conversion, giving conv1.tzx with parts1, then conv2.tap with parts2, so
      // no extraction shares its directory with an earlier one.
      std::string converted = (k.d / ("conv" + std::to_string(++n) + to)).string();
      test::result r = test::run_program("/usr/bin/tapeconv", {tape, converted});
      ASSERT_EQ(r.status, 0) << r.err;
      std::string rebuilt = taken_apart_and_rebuilt(converted, k.d / ("parts" + std::to_string(n)));
      // Held against tapeconv's file and not the tape it was made from, because the conversion may
      // change pauses and drop blocks.
      EXPECT_EQ(test::to_hex(rebuilt), test::to_hex(test::read_file(converted))) << tape << " as " << to;
    }
}

}  // namespace
