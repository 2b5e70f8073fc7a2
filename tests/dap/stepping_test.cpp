// Stepping by statement on every ROM: next over a GO SUB, step in and out
// of one, the stack inside two, pause of a program that never stops.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client.h"

using namespace dap_test;

namespace {

class Stepping : public ::testing::TestWithParam<rom> {};

const char* const subroutines =
    "10 LET a=1: GO SUB 100: LET a=a+1\n"
    "20 STOP\n"
    "100 LET b=2: GO SUB 200\n"
    "110 RETURN\n"
    "200 LET c=3\n"
    "210 RETURN\n";

std::string top(debugged& d) { return d.stack().front(); }

TEST_P(Stepping, NextGoesOverAGoSub) {
  debugged d(subroutines, GetParam(), {{"stopOnEntry", true}});
  EXPECT_EQ(d.run()["body"]["reason"], "entry");
  EXPECT_EQ(top(d), "10:1");
  EXPECT_EQ(without_seq(d.resume("next")),
            R"j({"body":{"allThreadsStopped":true,"reason":"step","threadId":1},"event":"stopped","type":"event"})j");
  EXPECT_EQ(top(d), "10:2");
  d.resume("next");
  EXPECT_EQ(top(d), "10:3");  // the whole GO SUB ran
  EXPECT_EQ(d.value("c"), "3");
  d.resume("next");
  EXPECT_EQ(top(d), "20:1");
}

TEST_P(Stepping, StepInEntersAGoSubAndStepOutLeavesIt) {
  debugged d(subroutines, GetParam(), {{"stopOnEntry", true}});
  d.run();
  d.resume("stepIn");
  EXPECT_EQ(without_seq(d.resume("stepIn")),
            R"j({"body":{"allThreadsStopped":true,"reason":"step","threadId":1},"event":"stopped","type":"event"})j");
  EXPECT_EQ(d.stack(), (std::vector<std::string>{"100:1", "10:2 GO SUB"}));
  d.resume("stepIn");
  d.resume("stepIn");
  // Inside two GO SUBs: a frame for each, at its GO SUB statement.
  EXPECT_EQ(d.stack(), (std::vector<std::string>{"200:1", "100:2 GO SUB", "10:2 GO SUB"}));
  json frames = d.c.ask("stackTrace", {{"threadId", 1}})["body"]["stackFrames"];
  EXPECT_EQ(frames[1].dump(),
            R"j({"column":14,"id":1,"line":3,"name":"100:2 GO SUB","source":{"name":"prog.bas","path":")j" + d.path +
                R"j("}})j");
  // Out of the inner one: the statement after its GO SUB, which is the next line.
  EXPECT_EQ(without_seq(d.resume("stepOut")),
            R"j({"body":{"allThreadsStopped":true,"reason":"step","threadId":1},"event":"stopped","type":"event"})j");
  EXPECT_EQ(d.stack(), (std::vector<std::string>{"110:1", "10:2 GO SUB"}));
  d.resume("stepOut");
  EXPECT_EQ(d.stack(), std::vector<std::string>{"10:3"});
  EXPECT_EQ(d.value("b"), "2");
}

// A next over the RETURN that ends a subroutine stops behind its GO SUB,
// one frame up, and not at the program's end.
TEST_P(Stepping, NextOverAReturnStopsBehindTheGoSub) {
  debugged d(subroutines, GetParam(), {{"stopOnEntry", true}});
  d.run();
  d.resume("stepIn");
  d.resume("stepIn");
  EXPECT_EQ(top(d), "100:1");
  d.resume("next");
  d.resume("next");  // over the GO SUB 200
  EXPECT_EQ(d.stack(), (std::vector<std::string>{"110:1", "10:2 GO SUB"}));
  json stop = d.resume("next");
  EXPECT_EQ(stop["body"]["reason"], "step");
  EXPECT_EQ(d.stack(), std::vector<std::string>{"10:3"});
}

TEST_P(Stepping, ABreakpointInsideAGoSubStopsANext) {
  debugged d(subroutines, GetParam(), {{"stopOnEntry", true}});
  d.breakpoints({{{"line", 5}}});
  d.run();
  d.resume("next");
  json stop = d.resume("next");
  EXPECT_EQ(stop["body"]["reason"], "breakpoint");
  EXPECT_EQ(top(d), "200:1");
}

TEST_P(Stepping, PauseStopsATightLoopAtItsStatement) {
  debugged d("10 LET n=0\n20 LET n=n+1: GO TO 20\n", GetParam());
  d.c.ask("configurationDone");  // no stop: the first is the pause's
  // Half a second of the host's time is many seconds of the Spectrum's:
  // the program is in its loop.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  d.c.ask("pause", {{"threadId", 1}});
  json stop = d.c.event("stopped");
  EXPECT_EQ(without_seq(stop),
            R"j({"body":{"allThreadsStopped":true,"reason":"pause","threadId":1},"event":"stopped","type":"event"})j");
  std::string at = top(d);
  EXPECT_TRUE(at == "20:1" || at == "20:2") << at;
  EXPECT_NE(d.value("n"), "0");
  // And it goes on from there.
  d.resume("stepIn");
  EXPECT_EQ(top(d), at == "20:1" ? "20:2" : "20:1");
}

TEST_P(Stepping, RestartRunsTheProgramAgainFromItsStart) {
  debugged d("10 LET x=5\n20 PRINT x\n", GetParam());
  d.breakpoints({{{"line", 2}}});
  d.run();
  d.c.ask("setVariable", {{"variablesReference", 1}, {"name", "x"}, {"value", "7"}});
  d.c.ask("restart");
  d.c.event("stopped");
  EXPECT_EQ(d.value("x"), "5");
}

INSTANTIATE_TEST_SUITE_P(Roms, Stepping, ::testing::ValuesIn(roms()),
                         [](const auto& rom_case) { return rom_case.param.kind; });

}  // namespace
