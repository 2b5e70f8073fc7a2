// Every way a run ends, with the line quorvane-run prints and its exit
// status: the same on every ROM, since the report is read from the system
// variables and worded as the 48K ROM words it.
#include <gtest/gtest.h>

#include "run_support.h"

namespace {

struct ending_case {
  const char* what;
  const char* listing;
  std::vector<std::string> args;
  const char* err;  // "F" stands for the frame, which is the ROM's own
  int status;
  const char* opense_err = nullptr;  // where OpenSE BASIC ends otherwise
  int opense_status = -1;
};

// Statuses: 0 OK or STOP, 1 another report, 3 still running, 4 waiting for
// a key, 5 the machine reset, 6 a typed line refused.
const ending_case endings[] = {
    {"ok", "10 PRINT 1\n20 PRINT 2\n", {}, "0 OK, 20:1\n", 0},
    {"ok_in_a_later_statement", "10 PRINT 1: PRINT 2: LET a=1\n", {}, "0 OK, 10:3\n", 0},
    {"stop", "10 PRINT 1\n20 STOP\n30 PRINT 3\n", {}, "9 STOP statement, 20:1\n", 0},
    {"stop_after_a_statement", "10 PRINT 1: STOP\n", {}, "9 STOP statement, 10:2\n", 0},
    {"variable_not_found", "10 PRINT 1\n20 PRINT x\n", {}, "2 Variable not found, 20:1\n", 1},
    {"number_too_big", "10 LET a=1: PRINT a/0\n", {}, "6 Number too big, 10:2\n", 1},
    {"integer_out_of_range", "10 PRINT CHR$ 300\n", {}, "B Integer out of range, 10:1\n", 1},
    {"return_without_gosub", "10 RETURN\n", {}, "7 RETURN without GOSUB, 10:1\n", 1},
    {"out_of_data", "10 READ a\n", {}, "E Out of DATA, 10:1\n", 1},
    {"nonsense_at_run_time", "10 PRINT \"x\n", {}, "C Nonsense in BASIC, 10:1\n", 1},
    {"start_line_from_a", "10 PRINT x\n20 PRINT 2\n", {"-a", "20"}, "0 OK, 20:1\n", 0},
    {"still_running", "10 PRINT 1\n20 GO TO 20\n", {"--frames", "100"}, "still running at frame 100, line 20\n", 3},
    {"still_running_by_seconds", "10 GO TO 10\n", {"--seconds", "0.5"}, "still running at frame 25, line 10\n", 3},
    {"waiting_in_input", "10 PRINT 1\n20 INPUT a\n", {}, "waiting for a key at INPUT, line 20\n", 4},
    {"waiting_in_pause_0", "10 PAUSE 0\n20 PRINT 1\n", {}, "waiting for a key at PAUSE 0, line 10\n", 4},
    {"pause_with_a_count_goes_on", "10 PAUSE 10\n20 PRINT 1\n", {}, "0 OK, 20:1\n", 0},
    // The Sinclair ROM asks scroll? when the screen is full; OpenSE BASIC
    // scrolls on.
    {"waiting_at_scroll",
     "10 FOR i=1 TO 30: PRINT i: NEXT i\n",
     {},
     "waiting for a key at line 10, with \"scroll?\" on the screen\n",
     4,
     "0 OK, 10:3\n",
     0},
    {"waiting_to_save",
     "10 SAVE \"x\"\n",
     {},
     "waiting for a key at line 10, with \"Start tape, then press any key.\" on the screen\n",
     4,
     "waiting for a key at line 10, with \"Start tape and then press a key\" on the screen\n",
     4},
    // OpenSE's NEW wipes the line number before the run sees it.
    {"reset_by_new", "10 NEW\n", {}, "the machine reset at frame F, line 10\n", 5, "the machine reset at frame F\n", 5},
    {"reset_by_usr_0", "10 PRINT 1\n20 RANDOMIZE USR 0\n", {}, "the machine reset at frame F, line 20\n", 5},
    {"reset_by_a_jump_to_0",
     "10 POKE 40000,199: RANDOMIZE USR 40000\n",
     {},
     "the machine reset at frame F, line 10\n",
     5},
    {"typed_line_refused", "10 PRINT 1\n", {"-k", "print 1+\\n"}, "the editor refused the typed line: PRINT 1+?\n", 6},
    {"typed_line_without_enter",
     "10 PRINT 1\n",
     {"-k", "print 1"},
     "waiting for a key in the editor, the line typed so far: PRINT 1\n",
     4,
     "waiting for a key in the editor, the line typed so far: print 1\n",
     4},
    {"until_report_waits_on",
     "10 INPUT a\n",
     {"--until", "report", "--frames", "60"},
     "waiting for a key at INPUT, line 10\n",
     4},
    {"until_frames_runs_on",
     "10 GO TO 10\n",
     {"--until", "frames", "--frames", "80"},
     "still running at frame 80, line 10\n",
     3},
    // --until frames runs them all, and then tells the report the machine
    // stands at.
    {"until_frames_tells_a_report",
     "10 PRINT 1\n20 PRINT x\n",
     {"--until", "frames", "--frames", "200"},
     "2 Variable not found, 20:1\n",
     1},
    {"quiet", "10 PRINT x\n", {"-q"}, "", 1},
};

void PrintTo(const ending_case& c, std::ostream* os) { *os << c.what; }

class Ends : public testing::TestWithParam<ending_case> {};

// The frame of an ending the ROM reaches in its own time, as F.
std::string frame_as_f(std::string err) {
  if (err.rfind("the machine reset at frame ", 0) == 0) {
    std::size_t at = std::string("the machine reset at frame ").size();
    err.replace(at, err.find_first_not_of("0123456789", at) - at, "F");
  }
  return err;
}

TEST_P(Ends, ReportAndStatus) {
  const ending_case& c = GetParam();
  runtest::program_file p(c.listing);
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    std::vector<std::string> args = c.args;
    args.push_back(p.path);
    test::result r = runtest::run_on(rom, args);
    bool own = rom.kind == "opense" && c.opense_err;
    EXPECT_EQ(frame_as_f(r.err), own ? c.opense_err : c.err);
    EXPECT_EQ(r.status, own ? c.opense_status : c.status);
    EXPECT_EQ(r.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Run, Ends, testing::ValuesIn(endings), test::case_name);

// The line where the ROM stops is on the screen as well, in its own words.
TEST(Ends, TheReportAsTheScreenShowsIt) {
  runtest::program_file p("10 PRINT x\n");
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {"--text", p.path});
    std::string shown = rom.kind == "genuine" ? "2 Variable not found, 10:1" : "Undefined variable, 10:1";
    EXPECT_EQ(runtest::row_of(r.out, 23), shown) << rom.kind;
  }
}

}  // namespace
