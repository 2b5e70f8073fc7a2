// The quorvane-check binary: what only the command line does.
#include <gtest/gtest.h>

#include "support/process.h"

namespace {

test::result check(const std::vector<std::string>& args, std::string_view input = {},
                   test::feed how = test::feed::file) {
  return test::run_program(QUORVANE_CHECK_BIN, args, input, how);
}

TEST(Cli, ExitStatusSaysWhetherThereWereErrors) {
  test::temp_dir dir;
  test::write_file(dir / "good.bas", "10 GO TO 20\n");  // a warning only
  test::write_file(dir / "bad.bas", "10 PRINT 1 2\n");
  EXPECT_EQ(check({(dir / "good.bas").string()}).status, 0);
  EXPECT_EQ(check({(dir / "bad.bas").string()}).status, 1);
  EXPECT_EQ(check({(dir / "good.bas").string(), (dir / "missing.bas").string()}).status, 2);
  test::result r = check({"-m", "64", "x.bas"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("quorvane-check: -m takes 48 or 128\nusage: quorvane-check", 0), 0u) << r.err;
  r = check({"-W", "loops", "x.bas"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("quorvane-check: -W takes jumps or all, not \"loops\"\nusage: quorvane-check", 0), 0u) << r.err;
  r = check({dir.path.string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quorvane-check: cannot read " + dir.path.string() + ": Is a directory\n");
  EXPECT_EQ(check({}).status, 2);
  EXPECT_EQ(check({"-x", "a.bas"}).status, 2);
}

TEST(Cli, ChecksEveryFileInTurnAndStandardInput) {
  test::temp_dir dir;
  test::write_file(dir / "a.bas", "10 CLS 1\n");
  test::write_file(dir / "b.bas", "10 TO 5\n");
  test::result r =
      check({(dir / "a.bas").string(), "-", (dir / "b.bas").string()}, "@l: GO TO @l: BEEP 1\n", test::feed::pipe);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, (dir / "a.bas").string() +
                       ":1:8: error: expected \":\" or the end of the line, found the number 1\n"
                       "10 CLS 1\n"
                       "       ^\n"
                       "<stdin>:1:1: error: missing line number, and no line of the listing has one: for a "
                       "listing in labels mode, check it with -l\n"
                       "@l: GO TO @l: BEEP 1\n"
                       "^\n" +
                       (dir / "b.bas").string() +
                       ":1:7: error: a statement cannot start with \"TO\"\n"
                       "10 TO 5\n"
                       "      ^\n");
}

TEST(Cli, LabelsModeReadsAPipeTwice) {
  test::result r = check({"-l", "-"}, "@l: GO TO @l: BEEP 1\n", test::feed::pipe);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "<stdin>:1:21: error: expected \",\", found the end of the line\n"
            "@l: GO TO @l: BEEP 1\n"
            "                    ^\n");
}

}  // namespace
