// The program's variables as a stopped program shows them, and written
// back: what the program prints afterwards is what was set.
#include <gtest/gtest.h>

#include "client.h"

using namespace dap_test;

namespace {

// Runs small BASIC programs under the debugger, once for each ROM, and compares the adapter's
// replies with exact text. A test sets a breakpoint by listing line, lets the program run to it,
// then reads variables through numbered references or by expression. Some tests then write values
// or type keys and let the program end, so that its own PRINT shows on the screen what it really
// held. The order of requests matters, because a reference is used after the reply that carries it
// and one test compares a request number.
class Variables : public ::testing::TestWithParam<rom> {};

json variables(debugged& d, int reference) {
  return d.c.ask("variables", {{"variablesReference", reference}})["body"]["variables"];
}

// Row counts from 0 and must exist in the text. Trailing blanks are cut; for a blank row
// find_last_not_of gives npos, and npos + 1 is 0, so the result is empty.
std::string screen_row(debugged& d, int row) {
  std::string text = d.c.ask("quorvaneScreen")["body"]["text"];
  std::size_t at = 0;
  // Each pass moves to the character behind the next newline: in "ab\ncd\nef", row 2 starts at 0,
  // then 3, then 6.
  for (int r = 0; r < row; ++r) at = text.find('\n', at) + 1;
  std::string line = text.substr(at, text.find('\n', at) - at);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST_P(Variables, EveryKindIsShownAndArraysOpenByDimension) {
  debugged d(
      "10 LET total=2.5: LET s$=\"a\"\"\\::\": DIM d(2,3): LET d(2,1)=-7: DIM c$(2,4): LET c$(2)=\"hey\"\n"
      "20 DIM e$(3): FOR k=1 TO 9 STEP 2\n"
      "30 STOP\n",
      GetParam());
  d.breakpoints({{{"line", 3}}});
  d.run();
  // Reference 1 is the program's variables. Strings come back in the listing's spelling, with the
  // quote doubled and the escape kept. e$ has one dimension, its length, so it is a single string
  // and has nothing to open.
  EXPECT_EQ(
      variables(d, 1).dump(),
      R"j([{"evaluateName":"total","name":"total","type":"number","value":"2.5","variablesReference":0},)j"
      R"j({"evaluateName":"s$","name":"s$","type":"string","value":"\"a\"\"\\::\"","variablesReference":0},)j"
      R"j({"evaluateName":"d","indexedVariables":2,"name":"d","type":"array","value":"DIM d(2,3)","variablesReference":100},)j"
      R"j({"evaluateName":"c$","indexedVariables":2,"name":"c$","type":"character array","value":"DIM c$(2,4)","variablesReference":101},)j"
      R"j({"evaluateName":"e$","name":"e$","type":"character array","value":"DIM e$(3) = \"   \"","variablesReference":0},)j"
      R"j({"evaluateName":"k","name":"k","type":"FOR","value":"1","variablesReference":102}])j");
  // References 100 to 102 came with the first reply, and 104 comes with this one, before it is
  // used below.
  EXPECT_EQ(
      variables(d, 100)[1].dump(),
      R"j({"evaluateName":"d(2)","indexedVariables":3,"name":"d(2)","type":"array","value":"d(2) of DIM d(2,3)","variablesReference":104})j");
  EXPECT_EQ(variables(d, 104).dump(),
            R"j([{"evaluateName":"d(2,1)","name":"d(2,1)","type":"number","value":"-7","variablesReference":0},)j"
            R"j({"evaluateName":"d(2,2)","name":"d(2,2)","type":"number","value":"0","variablesReference":0},)j"
            R"j({"evaluateName":"d(2,3)","name":"d(2,3)","type":"number","value":"0","variablesReference":0}])j");
  // The last dimension of c$ is the string length, 4, so "hey" is padded with one space.
  EXPECT_EQ(variables(d, 101)[1]["value"], "\"hey \"");
  EXPECT_EQ(
      variables(d, 102).dump(),
      R"j([{"evaluateName":"value","name":"value","type":"number","value":"1","variablesReference":0},)j"
      R"j({"evaluateName":"limit","name":"limit","type":"number","value":"9","variablesReference":0},)j"
      R"j({"evaluateName":"step","name":"step","type":"number","value":"2","variablesReference":0},)j"
      R"j({"evaluateName":"looping to","name":"looping to","type":"line","value":"20:3","variablesReference":0}])j");
  EXPECT_EQ(d.value("d(2,1)"), "-7");
  EXPECT_EQ(d.value("c$(2)"), "\"hey \"");
  // One subscript more than the rows need picks a single character: the second of "hey ".
  EXPECT_EQ(d.value("c$(2,2)"), "\"e\"");
  // The first dimension of d is 2, so 3 is out of range, and the message names the dimension at
  // fault.
  EXPECT_EQ(d.value("d(3,1)"), "error: subscript wrong: d dimension 1");
  EXPECT_EQ(d.value("q"), "error: no variable q in the program");
  EXPECT_EQ(d.value("TOTAL"), "2.5");
}

TEST_P(Variables, TheSystemVariablesShowWhereTheProgramIs) {
  debugged d("10 BORDER 2: LET a=1\n20 PRINT 1\n", GetParam());
  d.breakpoints({{{"line", 2}}});
  d.run();
  // Each scope by the reference its reply gives it, as a client finds it.
  std::map<std::string, int> scope;
  json scopes = d.c.ask("scopes", {{"frameId", 0}});
  for (const json& s : scopes["body"]["scopes"])
    scope[s["name"].get<std::string>()] = s["variablesReference"].get<int>();
  // Stops the test here if a scope is lacking, since scope[...] would quietly insert a missing
  // name with reference 0.
  ASSERT_EQ(scope.size(), 2u);
  EXPECT_EQ(variables(d, scope["Program variables"]).dump(),
            R"j([{"evaluateName":"a","name":"a","type":"number","value":"1","variablesReference":0}])j");
  json sys = variables(d, scope["System variables"]);
  std::map<std::string, std::string> by_name;
  for (const json& v : sys) by_name[v["name"]] = v["value"];
  // The breakpoint stops before PRINT runs, and PPC and SUBPPC already name that statement, 20:1.
  EXPECT_EQ(by_name["PPC"], "20");
  EXPECT_EQ(by_name["SUBPPC"], "1");
  EXPECT_EQ(by_name["ERR_NR"], "255 (OK)");
  EXPECT_EQ(by_name["BORDCR"], "23");  // red times 8, and white ink for the lower screen
  EXPECT_EQ(by_name["RAMTOP"], "65367");
  // Only presence is checked: FRAMES is a running counter, with no fixed value to compare.
  EXPECT_TRUE(by_name.count("FRAMES") && by_name.count("LAST_K") && by_name.count("ATTR_P"));
  EXPECT_EQ(d.c.ask("evaluate", {{"expression", ".sys PPC"}})["body"]["result"], "20");
}

TEST_P(Variables, SetVariableChangesWhatTheProgramPrints) {
  debugged d("10 CLS: LET a=1: LET s$=\"abc\": LET z=3\n20 PRINT a;\" \";s$;\" \";z\n", GetParam());
  d.breakpoints({{{"line", 2}}});
  d.run();
  auto set = [&](const char* name, const char* value) {
    return without_seq(d.c.ask("setVariable", {{"variablesReference", 1}, {"name", name}, {"value", value}}));
  };
  // The request_seq stays in the compared text, so this must be the fifth request of the session;
  // another one before it would change the 5.
  EXPECT_EQ(
      set("a", "99.5"),
      R"j({"body":{"type":"number","value":"99.5","variablesReference":0},"command":"setVariable","request_seq":5,"success":true,"type":"response"})j");
  // A longer string: the variables behind it move up, and still read.
  EXPECT_EQ(d.c.ask("setVariable",
                    {{"variablesReference", 1}, {"name", "s$"}, {"value", "\"longer \"\"one\"\"\""}})["body"]["value"],
            "\"longer \"\"one\"\"\"");
  EXPECT_EQ(d.value("z"), "3");
  EXPECT_EQ(d.c.ask("setVariable", {{"variablesReference", 1}, {"name", "z"}, {"value", "-40000"}})["body"]["value"],
            "-40000");
  // A refused value must leave a alone: the row printed at the end still begins with 99.5.
  EXPECT_EQ(d.c.ask("setVariable", {{"variablesReference", 1}, {"name", "a"}, {"value", "lots"}})["message"],
            "'lots' is no number");
  EXPECT_EQ(d.resume("continue")["event"], "terminated");
  EXPECT_EQ(screen_row(d, 0), "99.5 longer \"one\" -40000");
}

TEST_P(Variables, TheReplTypesKeysAndShowsTheScreen) {
  debugged d("10 CLS: INPUT \"name? \";n$\n20 PRINT \"hi \";n$\n", GetParam());
  d.breakpoints({{{"line", 2}}});
  // Waiting for a stop here would hang, as the breakpoint lies behind the INPUT that needs the
  // keys.
  d.c.ask("configurationDone");  // it waits in INPUT: no stop
  json typed = d.c.ask("evaluate", {{"expression", ".keys ann\\{ENTER}"}, {"context", "repl"}});
  EXPECT_EQ(typed["body"]["result"], "typing ann\\{ENTER}");
  // The reply above says only that typing has begun; the stop shows that INPUT took the keys, so
  // n$ can be read.
  d.c.event("stopped");
  EXPECT_EQ(d.value("n$"), "\"ann\"");
  d.resume("continue");
  EXPECT_EQ(screen_row(d, 0), "hi ann");
  std::string shown = d.c.ask("evaluate", {{"expression", ".screen"}})["body"]["result"];
  // This text keeps the full 32 columns, 6 characters and 26 spaces, where screen_row trims them.
  EXPECT_EQ(shown.substr(0, shown.find('\n')), "hi ann                          ");
  EXPECT_EQ(d.c.ask("evaluate", {{"expression", ".ending"}})["body"]["result"], "0 OK, 20:1");
}

TEST_P(Variables, EachStopSendsTheScreen) {
  debugged d("10 CLS: PRINT \"here\"\n20 STOP\n", GetParam());
  d.breakpoints({{{"line", 2}}});
  d.run();
  json screen = d.c.event("quorvaneScreen");
  std::string text = screen["body"]["text"];
  EXPECT_EQ(text.substr(0, 4), "here");
  // One newline for each of the 24 rows, the last included.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
  // Eight Base64 characters hold 6 bytes, so this compares the first 6 of the signature's 8.
  EXPECT_EQ(screen["body"]["png"].get<std::string>().substr(0, 8), "iVBORw0K");  // the PNG signature
}

// The kind becomes part of the test's name, so it must differ between ROMs and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Roms, Variables, ::testing::ValuesIn(roms()),
                         [](const auto& rom_case) { return rom_case.param.kind; });

}  // namespace
