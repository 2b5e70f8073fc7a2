// Debug sessions on every ROM: breakpoints on lines, statements, with
// conditions, hit counts and logs, exception stops, and the replies exact
// to the byte.
#include <gtest/gtest.h>

#include "client.h"

using namespace dap_test;

namespace {

// The parameter is the ROM to run on; each TEST_P below runs once for each entry of roms().
class Session : public ::testing::TestWithParam<rom> {};

const char* const loop = "10 FOR i=1 TO 4\n20   PRINT i\n30 NEXT i\n";

TEST_P(Session, ABreakpointInALoopStopsEachTimeWithTheLoopVariable) {
  debugged d(loop, GetParam());
  json set = d.breakpoints({{{"line", 2}}});
  EXPECT_EQ(set.dump(),
            R"([{"column":6,"id":1,"line":2,"message":"stops at 20:1","source":{"name":"prog.bas","path":")" + d.path +
                R"j("},"verified":true}])j");
  json stop = d.run();
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(
        without_seq(stop),
        R"j({"body":{"allThreadsStopped":true,"hitBreakpointIds":[1],"reason":"breakpoint","threadId":1},"event":"stopped","type":"event"})j");
    // The stop comes before the statement runs, and i already has this round's value.
    EXPECT_EQ(d.value("i"), std::to_string(i));
    // output() returns only what came since its last call, so each round sees a single message.
    EXPECT_EQ(d.c.output(), "breakpoint at 20:1: 20   PRINT i\n");
    stop = d.resume("continue");
  }
  EXPECT_EQ(stop["event"], "terminated");
  EXPECT_EQ(d.c.output(), "0 OK, 30:1\n");
  EXPECT_EQ(d.c.ask("disconnect")["success"], true);
  EXPECT_EQ(d.c.finish(), 0);
}

// The four breakpoints get the ids 1 to 4 in the order given. Id 1 first holds at i=3, and its hit
// count of 2 delays the stop to i=4. Id 3 has a log message, so it writes text and does not stop:
// at i=3 j is 3, not below i, and at i=4 j is 2, which gives the first log line. Id 4 has a
// condition that cannot be read and stops nowhere.
TEST_P(Session, AConditionOnAVariableStopsOnlyWhereItHolds) {
  debugged d("10 LET a$=\"no\"\n20 FOR i=1 TO 5\n30 IF i=4 THEN LET a$=\"yes\"\n40 LET j=6-i\n50 NEXT i\n", GetParam());
  d.breakpoints({{{"line", 4}, {"condition", "i >= 3"}, {"hitCondition", "2"}},
                 {{"line", 5}, {"condition", "a$ = \"yes\""}},
                 {{"line", 5}, {"condition", "j < i"}, {"logMessage", "i={i} j={j} a$={a$}"}},
                 {{"line", 4}, {"condition", "i ="}}});
  json stop = d.run();
  // Line 40 from the second time i >= 3 on: i = 4 and i = 5.
  EXPECT_EQ(stop["body"]["hitBreakpointIds"], json({1}));
  EXPECT_EQ(d.value("i"), "4");
  stop = d.resume("continue");
  EXPECT_EQ(stop["body"]["hitBreakpointIds"], json({2}));  // line 50 once a$ is "yes"
  EXPECT_EQ(d.value("i"), "4");
  stop = d.resume("continue");
  EXPECT_EQ(stop["body"]["hitBreakpointIds"], json({1}));
  EXPECT_EQ(d.value("i"), "5");
  stop = d.resume("continue");
  EXPECT_EQ(stop["body"]["hitBreakpointIds"], json({2}));
  // No output() call was made before, so this is the text of the whole session, with the logged
  // lines in their place between the stops.
  EXPECT_EQ(d.c.output(),
            "breakpoint at 40:1: 40 LET j=6-i\n"
            "i=4 j=2 a$=yes\n"
            "breakpoint at 50:1: 50 NEXT i\n"
            "breakpoint at 40:1: 40 LET j=6-i\n"
            "i=5 j=1 a$=yes\n"
            "breakpoint at 50:1: 50 NEXT i\n");
}

TEST_P(Session, AConditionThatCannotBeReadIsSaidSo) {
  debugged d(loop, GetParam());
  json set = d.breakpoints({{{"line", 2}, {"condition", "i ="}},
                            {{"line", 2}, {"condition", "i + 1 > 2"}},
                            {{"line", 2}, {"hitCondition", "often"}},
                            {{"line", 9}}});
  EXPECT_EQ(
      set.dump(),
      R"j([{"id":1,"line":2,"message":"an operand is missing","verified":false},)j"
      R"j({"id":2,"line":2,"message":"a condition compares two values with =, <>, <, >, <= or >=: 'i + 1 > 2'","verified":false},)j"
      R"j({"id":3,"line":2,"message":"a hit count is a number, or >= N, > N, = N or % N: 'often'","verified":false},)j"
      R"j({"id":4,"line":9,"message":"no statement on line 9 or after it","verified":false}])j");
  // None of the four was accepted, so the loop runs through to its end.
  EXPECT_EQ(d.run()["event"], "terminated");
}

TEST_P(Session, ABreakpointOnALineWithoutAStatementMovesToTheNext) {
  debugged d("# quorvane -l\n@top: LET n=0\n\n# counting\n@again: LET n=n+1: \\\n  IF n<3 THEN GO TO @again\n",
             GetParam());
  json set = d.breakpoints({{{"line", 3}}, {{"line", 6}}, {{"line", 5}, {"column", 20}}});
  EXPECT_EQ(set[0]["line"], 5);
  EXPECT_EQ(set[0]["column"], 9);
  EXPECT_EQ(set[0]["message"], "stops at 12:1");
  EXPECT_EQ(set[1]["line"], 6);
  EXPECT_EQ(set[1]["column"], 3);
  EXPECT_EQ(set[1]["message"], "stops at 12:2");
  EXPECT_EQ(set[2]["message"], "stops at 12:1");  // the column is still the first statement's
  json stop = d.run();
  // Two breakpoints on the same statement make one stop that names both ids.
  EXPECT_EQ(stop["body"]["hitBreakpointIds"], json({1, 3}));
  EXPECT_EQ(d.stack(), std::vector<std::string>{"12:1"});
  stop = d.resume("continue");
  EXPECT_EQ(stop["body"]["hitBreakpointIds"], json({2}));
  json frame = d.c.ask("stackTrace", {{"threadId", 1}})["body"]["stackFrames"][0];
  EXPECT_EQ(frame["line"], 6);
  EXPECT_EQ(frame["column"], 3);
}

TEST_P(Session, TheListingsOptionsLineAndTheLaunchsArgsNumberTheLines) {
  // Numbering starts at 100 in steps of 5, so the line labelled @go becomes 105.
  const char* listing = "# quorvane -l -s 100 -i 5 -a @go\nPRINT 1\n@go: PRINT 2\n";
  debugged from_line(listing, GetParam(), {{"stopOnEntry", true}});
  from_line.run();
  EXPECT_EQ(from_line.stack(), std::vector<std::string>{"105:1"});  // -a @go: it starts at its label
  // The launch's args win over the listing's own options: the first line is now 7, and the run
  // starts there instead of at @go.
  debugged with_args(listing, GetParam(), {{"stopOnEntry", true}, {"args", {"-s", "7", "-a", "7"}}});
  with_args.run();
  EXPECT_EQ(with_args.stack(), std::vector<std::string>{"7:1"});
}

TEST_P(Session, AnErrorReportStopsWithTheReportAsTheSpectrumPrintsIt) {
  debugged d("10 LET a=1\n20 PRINT a: PRINT b\n", GetParam());
  d.c.ask("setExceptionBreakpoints", {{"filters", {"error"}}});
  json stop = d.run();
  EXPECT_EQ(
      without_seq(stop),
      R"j({"body":{"allThreadsStopped":true,"description":"2 Variable not found, 20:2","reason":"exception","text":"2 Variable not found, 20:2","threadId":1},"event":"stopped","type":"event"})j");
  // request_seq is 5 because initialize, launch, setExceptionBreakpoints and configurationDone
  // came before; one more request ahead of this would change the expected text.
  EXPECT_EQ(
      without_seq(d.c.ask("exceptionInfo", {{"threadId", 1}})),
      R"j({"body":{"breakMode":"always","description":"2 Variable not found, 20:2","exceptionId":"2"},"command":"exceptionInfo","request_seq":5,"success":true,"type":"response"})j");
  EXPECT_EQ(d.stack(), std::vector<std::string>{"20:2"});
  EXPECT_EQ(d.value("a"), "1");
  EXPECT_EQ(d.c.ask("evaluate", {{"expression", ".ending"}})["body"]["result"], "2 Variable not found, 20:2");
  // Drops the text so far, so that the check after the end sees the final report alone.
  d.c.output();
  json end = d.resume("continue");
  EXPECT_EQ(end["event"], "terminated");
  EXPECT_EQ(d.c.output(), "2 Variable not found, 20:2\n");
  bool exited = false;
  // resume() stops reading at terminated, so exited is found here only if it was sent before that.
  // Responses have no event field, hence the default of an empty string.
  for (const json& m : d.c.seen())
    if (m.value("event", "") == "exited") {
      exited = true;
      EXPECT_EQ(m["body"]["exitCode"], 1);
    }
  EXPECT_TRUE(exited);
}

TEST_P(Session, WithoutTheFilterAnErrorEndsTheRun) {
  debugged d("10 PRINT b\n", GetParam());
  // An empty array is sent explicitly: with no filter set, the error ends the program instead of
  // stopping it.
  d.c.ask("setExceptionBreakpoints", {{"filters", json::array()}});
  EXPECT_EQ(d.run()["event"], "terminated");
  EXPECT_EQ(d.c.output(), "2 Variable not found, 10:1\n");
}

TEST_P(Session, BreakStopsWhereTheKeyIsPressed) {
  // The program loops forever, so without the key press the test would get no stop.
  debugged d("10 GO TO 10\n", GetParam(), {{"keys", "\\{BREAK}"}});
  d.c.ask("setExceptionBreakpoints", {{"filters", {"break"}}});
  json stop = d.run();
  EXPECT_EQ(stop["body"]["reason"], "exception");
  EXPECT_EQ(stop["body"]["description"], "L BREAK into program, 10:1");
}

TEST_P(Session, StopOnEntryStopsAtTheFirstStatement) {
  debugged d("5 REM start\n10 PRINT 1\n", GetParam(), {{"stopOnEntry", true}});
  json stop = d.run();
  EXPECT_EQ(stop["body"]["reason"], "entry");
  EXPECT_EQ(d.stack(), std::vector<std::string>{"5:1"});
}

// The ROM's kind becomes part of the test's name, so it must be unique among the ROMs and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Roms, Session, ::testing::ValuesIn(roms()),
                         [](const auto& rom_case) { return rom_case.param.kind; });

}  // namespace
