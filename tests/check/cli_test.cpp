// The quorvane-check binary: what only the command line does.
#include <gtest/gtest.h>

#include "support/process.h"

namespace {

// Runs the built binary and hands back its exit status, with standard output and standard error
// apart, so that a test can also say which stream must stay empty.
test::result check(const std::vector<std::string>& args, std::string_view input = {},
                   test::feed how = test::feed::file) {
  return test::run_program(QUORVANE_CHECK_BIN, args, input, how);
}

// 0 clean, 1 errors in a listing, 2 a file or the command line at fault,
// each with what it prints.  A usage error is its message, then the usage
// that -h prints.
TEST(Cli, ExitStatusSaysWhetherThereWereErrors) {
  test::temp_dir dir;
  std::string good = (dir / "good.bas").string(), bad = (dir / "bad.bas").string();
  test::write_file(good, "10 GO TO 20\n");  // a jump to a line it lacks: a warning under -W jumps only
  test::write_file(bad, "10 PRINT 1 2\n");
  test::result r = check({good});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out + r.err, "");
  r = check({bad});
  EXPECT_EQ(r.status, 1);
  // The column counts from 1 and includes the line number: in "10 PRINT 1 2" the first number is
  // at 10 and the second, where the caret stands, at 12.
  EXPECT_EQ(r.err, bad +
                       ":1:12: error: two numbers in a row: the digits on each side of a space are stored as separate "
                       "numbers (typed on a Spectrum they would be one); remove the space\n"
                       "10 PRINT 1 2\n"
                       "           ^\n");
  // The good file comes first and adds nothing to the output, so the whole of standard error is
  // the one message about the missing file.
  r = check({good, (dir / "missing.bas").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quorvane-check: " + (dir / "missing.bas").string() + ": No such file or directory\n");
  r = check({dir.path.string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quorvane-check: " + dir.path.string() + ": Is a directory\n");

  // The help text is kept because each usage error below must end with exactly this text. The
  // rfind from position 0 is a test for a prefix.
  test::result help = check({"-h"});
  ASSERT_EQ(help.status, 0);
  ASSERT_EQ(help.out.rfind("usage: quorvane-check [-l] [-m 48|128]", 0), 0u) << help.out;
  // Each pair is a command line and the first line of its error. A long option shares the message
  // of its letter, so --machine=64 is answered in terms of -m, and -Wno-all is quoted back without
  // its -W.
  const std::pair<std::vector<std::string>, std::string> usage_errors[] = {
      {{"-m", "64", "x.bas"}, "quorvane-check: -m takes 48 or 128\n"},
      {{"-W", "loops", "x.bas"},
       "quorvane-check: -W takes jumps, typed, colour, subscripts, next, for, return, unassigned, memory, joined, "
       "all, or no- and a name, not \"loops\"\n"},
      {{"-Wno-all", "x.bas"},
       "quorvane-check: -W takes jumps, typed, colour, subscripts, next, for, return, unassigned, memory, joined, "
       "all, or no- and a name, not \"no-all\"\n"},
      {{}, "quorvane-check: no input file\n"},
      {{"-x", "a.bas"}, "quorvane-check: unknown option -x; quorvane-check --help shows the usage\n"},
      {{"--machine=64", "x.bas"}, "quorvane-check: -m takes 48 or 128\n"},
      {{"a.bas", "--step"}, "quorvane-check: option --step takes an argument\n"},
  };
  for (const auto& [args, message] : usage_errors) {
    r = check(args);
    EXPECT_EQ(r.status, 2) << message;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, message + help.out);
  }
}

// PLAY and the @top label make the listing depend on the options: status 0 shows that --labels and
// --machine=128 both took effect. The values come in both spellings, after an equals sign and as
// the next argument.
TEST(Cli, EveryLetterHasALongName) {
  test::temp_dir dir;
  test::write_file(dir / "l.bas", "@top: PLAY \"a\": GO TO @top\n");
  std::string l = (dir / "l.bas").string();
  test::result r = check({"--labels", "--machine=128", "--start", "100", "--step", "5", "--warn", "all", l});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Without -m the same listing is checked for the 48K machine and fails. The -- ends the options,
  // so what follows is a file name.
  EXPECT_EQ(check({"-l", "--", l}).status, 1);  // PLAY is no 48K keyword
}

// Errors in one input do not stop the next, and the messages keep the order of the arguments, with
// "-" standing for standard input between the two files. Without -l the piped listing gets a
// single error at 1:1, and its incomplete BEEP is not reported.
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

// A pipe cannot be rewound, so its text has to outlast the first reading. The only error is the
// missing second number of BEEP, at column 21, one past the 20 characters of the line; the jump to
// @l is accepted.
TEST(Cli, LabelsModeReadsAPipeTwice) {
  test::result r = check({"-l", "-"}, "@l: GO TO @l: BEEP 1\n", test::feed::pipe);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "<stdin>:1:21: error: expected \",\", found the end of the line\n"
            "@l: GO TO @l: BEEP 1\n"
            "                    ^\n");
}

}  // namespace
