// A tape that cannot be written whole, stopped by a file-size limit part
// way: quorvane-tape fails with the file's name and the reason, and leaves
// neither a part of the tape nor its temporary file behind; an earlier
// file of that name stays as it was.  -x likewise for the parts it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tape_support.h"

namespace {

TEST(FileLimit, FailedTapeLeavesNoPartialOrTemporaryFile) {
  test::temp_dir d;
  test::write_file(d / "code.bin", std::string(3000, '\x55'));
  std::string tap = (d / "code.tap").string();
  std::vector<std::string> parts{"code:" + (d / "code.bin").string() + ",at=32768,name=code"};

  std::vector<std::string> args{"-o", tap};
  args.insert(args.end(), parts.begin(), parts.end());
  test::result r = test::run_with_file_limit(QUORVANE_TAPE_BIN, args, 1024);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quorvane-tape: " + tap + ": File too large\n");
  EXPECT_EQ(test::files_in(d.path), (std::vector<std::string>{"code.bin"}));

  test::write_file(tap, "an earlier tape");
  r = test::run_with_file_limit(QUORVANE_TAPE_BIN, args, 1024);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(test::read_file(tap), "an earlier tape");
  EXPECT_EQ(test::files_in(d.path), (std::vector<std::string>{"code.bin", "code.tap"}));
}

TEST(FileLimit, FailedExtractLeavesNoPartialOrTemporaryFile) {
  test::temp_dir d;
  test::write_file(d / "code.bin", std::string(3000, '\x55'));
  std::string tap = (d / "code.tap").string();
  ASSERT_EQ(tapetest::run_tape({"-o", tap, "code:" + (d / "code.bin").string() + ",at=32768,name=code"}).status, 0);
  std::filesystem::create_directory(d / "parts");

  test::result r = test::run_with_file_limit(QUORVANE_TAPE_BIN, {"-x", tap, (d / "parts").string()}, 1024);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quorvane-tape: " + (d / "parts" / "code-32768.bin").string() + ": File too large\n");
  EXPECT_EQ(test::files_in(d / "parts"), std::vector<std::string>{});
}

}  // namespace
