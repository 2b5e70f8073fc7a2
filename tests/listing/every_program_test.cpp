// One labels-mode listing whose options line says -s, -i, -a and -n,
// through every program that reads a listing: each stores or runs the
// program that quorvane stores with those options on its command line.
// A program that ignored the line would fail (no line numbers), start at
// the first line or number the lines otherwise.
#include <gtest/gtest.h>

#include <string>

#include "check/run.h"
#include "renumber/run.h"
#include "support/in_process.h"
#include "support/process.h"
#include "tapebuilder/run.h"
#ifdef QUORVANE_HAS_LSP
#include "lsp/conversation.h"
#endif
#ifdef QUORVANE_HAS_RUN
#include "run/run.h"
#endif

namespace {

// 100 @top, 105 @go, 110, 115, 120 @sub, 125 @end: started at @go it ends
// at 125 without a report of STOP.
constexpr const char* labelled =
    "# quorvane -l -s 100 -i 5 -a @go -n quiz\n"
    "@top: PRINT \"never\": STOP\n"
    "@go: GO SUB @sub\n"
    "PRINT \"back\"\n"
    "GO TO @end\n"
    "@sub: RETURN\n"
    "@end: PRINT \"end\"\n";

class every_program : public testing::Test {
 protected:
  void SetUp() override {
    test::write_file(listing(), labelled);
    test::result r = test::run_in_process(
        {"-l", "-s", "100", "-i", "5", "-a", "@go", "-n", "quiz", "-t", "1", "-o", at("quorvane.tap"), listing()}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    expected = test::read_file(dir / "quorvane.tap");
  }
  std::string at(const std::string& name) const { return (dir / name).string(); }
  std::string listing() const { return at("listing.bas"); }

  test::temp_dir dir;
  std::string expected;  // quorvane's TAP with the options on its command line
};

TEST_F(every_program, quorvane_tape_builds_the_same_tape) {
  test::result r = test::run_in_process(quorvane::tapebuilder::run, {"quorvane-tape", "-o", at("t.tap"), listing()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::to_hex(test::read_file(dir / "t.tap")), test::to_hex(expected));
}

TEST_F(every_program, a_parts_settings_win_over_the_line) {
  test::result r = test::run_in_process(quorvane::tapebuilder::run,
                                        {"quorvane-tape", "-o", at("t.tap"), "basic:" + listing() + ",autostart=@top"});
  ASSERT_EQ(r.status, 0) << r.err;
  test::result q = test::run_in_process(
      {"-l", "-s", "100", "-i", "5", "-a", "@top", "-n", "quiz", "-t", "1", "-o", at("top.tap"), listing()}, "");
  ASSERT_EQ(q.status, 0) << q.err;
  EXPECT_EQ(test::to_hex(test::read_file(dir / "t.tap")), test::to_hex(test::read_file(dir / "top.tap")));
}

TEST_F(every_program, quorvane_renumber_to_numbers_keeps_the_program_and_its_options) {
  test::result r = test::run_in_process(quorvane::renumber::run, {"quorvane-renumber", "--to-numbers", listing()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "# quorvane -n quiz -a 105\n"
            "100 PRINT \"never\": STOP\n"
            "105 GO SUB 120\n"
            "110 PRINT \"back\"\n"
            "115 GO TO 125\n"
            "120 RETURN\n"
            "125 PRINT \"end\"\n");
  test::write_file(dir / "numbered.bas", r.out);
  test::result q =
      test::run_in_process({"-n", "quiz", "-a", "105", "-t", "1", "-o", at("numbered.tap"), at("numbered.bas")}, "");
  ASSERT_EQ(q.status, 0) << q.err;
  EXPECT_EQ(test::to_hex(test::read_file(dir / "numbered.tap")), test::to_hex(expected));
  // and the tape builder, which reads the new line, agrees
  test::result t =
      test::run_in_process(quorvane::tapebuilder::run, {"quorvane-tape", "-o", at("t.tap"), at("numbered.bas")});
  ASSERT_EQ(t.status, 0) << t.err;
  EXPECT_EQ(test::to_hex(test::read_file(dir / "t.tap")), test::to_hex(expected));
}

TEST_F(every_program, quorvane_check_finds_nothing_and_the_command_line_wins) {
  test::result r = test::run_in_process(quorvane::check::run, {"quorvane-check", listing()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // -s 9990 on the command line numbers the lines past 9999
  r = test::run_in_process(quorvane::check::run, {"quorvane-check", "-s", "9990", listing()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Generated line number is >9999"), std::string::npos) << r.err;
}

TEST_F(every_program, quorvane_check_refuses_what_the_line_cannot_say) {
  test::write_file(dir / "bad.bas", "# quorvane -l -i 0\nSTOP\n");
  test::result r = test::run_in_process(quorvane::check::run, {"quorvane-check", at("bad.bas")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
            at("bad.bas") + ":1:18: error: Label line incr. must be in the range 1 to 1000.\n");
}

#ifdef QUORVANE_HAS_LSP
TEST_F(every_program, the_language_server_publishes_no_diagnostics) {
  using namespace lsp_test;
  conversation c = converse(opening() + std::vector<std::string>{did_open("file:///l.bas", labelled)} + closing());
  std::string published;
  for (const std::string& reply : c.replies)
    if (reply.find("publishDiagnostics") != std::string::npos) published = reply;
  EXPECT_NE(published.find("\"diagnostics\":[]"), std::string::npos) << published;
}
#endif

#ifdef QUORVANE_HAS_RUN
TEST_F(every_program, quorvane_run_starts_at_the_auto_start_line) {
  test::result r = test::run_in_process(quorvane::run::run, {"quorvane-run", "--rom", OPENSE_ROM, listing()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "0 OK, 125:1\n");
  // -a on the command line wins over the options line's
  r = test::run_in_process(quorvane::run::run, {"quorvane-run", "--rom", OPENSE_ROM, "-a", "@top", listing()});
  EXPECT_EQ(r.err, "9 STOP statement, 100:2\n");
}

TEST_F(every_program, to_labels_on_uneven_lines_runs) {
  test::write_file(dir / "uneven.bas",
                   "1 GO SUB 7\n2 PRINT \"back\": GO TO 9\n5 PRINT \"never\"\n7 RETURN\n9 PRINT 1\n");
  test::result r =
      test::run_in_process(quorvane::renumber::run, {"quorvane-renumber", "--to-labels", at("uneven.bas")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "# quorvane -l -s 1 -i 1\nGO SUB @l7\nPRINT \"back\": GO TO @l9\nPRINT \"never\"\n@l7: RETURN\n@l9: PRINT 1\n");
  test::write_file(dir / "labels.bas", r.out);
  r = test::run_in_process(quorvane::run::run, {"quorvane-run", "--rom", OPENSE_ROM, at("labels.bas")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "0 OK, 5:1\n");
}
#endif

}  // namespace
