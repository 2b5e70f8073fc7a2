// A listing that cannot be written whole, stopped by a file-size limit
// part way: quorvane-list fails with the file's name and the reason, and
// leaves neither a part of the listing nor its temporary file behind; an
// earlier file of that name stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_support.h"

namespace {

// A tape whose listing is about 3 KB: 30 lines of a 100-character REM.
std::string tape_of_a_long_listing() {
  std::string image;
  for (int line = 1; line <= 30; ++line) {
    std::string body = "\xEA" + std::string(100, 'x') + "\x0D";
    image += std::string{0, static_cast<char>(line)} + static_cast<char>(body.size()) + '\0' + body;
  }
  return listtest::tap_of(image, "long");
}

TEST(FileLimit, FailedListingLeavesNoPartialOrTemporaryFile) {
  test::temp_dir d;
  test::write_file(d / "long.tap", tape_of_a_long_listing());
  ASSERT_EQ(listtest::run_list({"-o", (d / "whole.bas").string(), (d / "long.tap").string()}).status, 0);
  ASSERT_GT(test::read_file(d / "whole.bas").size(), 3000u);

  std::string bas = (d / "long.bas").string();
  test::result r = test::run_with_file_limit(QUORVANE_LIST_BIN, {"-o", bas, (d / "long.tap").string()}, 1024);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quorvane-list: " + bas + ": File too large\n");
  EXPECT_EQ(test::files_in(d.path), (std::vector<std::string>{"long.tap", "whole.bas"}));

  test::write_file(bas, "an earlier listing\n");
  r = test::run_with_file_limit(QUORVANE_LIST_BIN, {"-o", bas, (d / "long.tap").string()}, 1024);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(test::read_file(bas), "an earlier listing\n");
  EXPECT_EQ(test::files_in(d.path), (std::vector<std::string>{"long.bas", "long.tap", "whole.bas"}));
}

}  // namespace
