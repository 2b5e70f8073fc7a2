// Code lenses and the "Run" command: how many jumps reach a line, and a
// listing run on the headless Spectrum inside the server, its ending told
// as quorvane-run tells it.
#include <gtest/gtest.h>

#include "conversation.h"

using namespace lsp_test;

namespace {

// The requests and the run command below spell this URI out again, so a change here has to be made
// there too. The endings name the listing by its last part, game.bas.
const char* const uri = "file:///dir/game.bas";

// No shutdown or exit is sent: the conversation ends where the input does.
conversation talk(const std::string& text, const std::string& request_text) {
  return converse(opening() + std::vector<std::string>{did_open(uri, text), request_text});
}

// The replies expected are initialize's, the diagnostics published on opening, and the answer.
// With any other number the whole output is returned, so the caller's comparison fails and shows
// everything the server wrote.
std::string answer(const std::string& text, const std::string& request_text) {
  conversation c = talk(text, request_text);
  return c.replies.size() == 3 ? c.replies[2] : c.raw;
}

std::string result(std::string_view r) {
  return canonical(R"({"jsonrpc":"2.0","id":5,"result":)" + std::string(r) + "}");
}

// The range runs from the start of the line to column to, which is 2 for "10" as for "@a". The
// command is pasted in as JSON, not as a string.
std::string lens(int line, int to, std::string_view command) {
  return R"({"range":{"start":{"line":)" + std::to_string(line) + R"(,"character":0},"end":{"line":)" +
         std::to_string(line) + R"(,"character":)" + std::to_string(to) + R"(}},"command":)" + std::string(command) +
         "}";
}

std::string jumps(std::string_view title) { return R"({"title":")" + std::string(title) + R"(","command":""})"; }

const std::string run = R"({"title":"Run","command":"quorvane.run","arguments":["file:///dir/game.bas"]})";

TEST(CodeLens, JumpsToEachLineAndRun) {
  struct {
    const char* what;
    const char* text;
    std::string lenses;
  } cases[] = {
      {"constant jumps, one to a missing line", "10 GO SUB 30: GO TO 25\n30 RETURN\n",
       "[" + lens(0, 2, run) + "," + lens(1, 2, jumps("2 jumps")) + "]"},
      {"a line that jumps to itself", "10 GO TO 10\n", "[" + lens(0, 2, run) + "," + lens(0, 2, jumps("1 jump")) + "]"},
      {"label references", "# quorvane -l\n@a: GO TO @b\n@b: GO TO @b: RESTORE @a\n",
       "[" + lens(1, 2, run) + "," + lens(1, 2, jumps("1 jump")) + "," + lens(2, 2, jumps("2 jumps")) + "]"},
      {"no program, no lens", "# nothing\n", "[]"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(answer(k.text, request(5, "textDocument/codeLens", R"({"textDocument":{"uri":"file:///dir/game.bas"}})")),
              result(k.lenses))
        << k.what;
}

std::string run_command(std::string_view arguments) {
  return request(5, "workspace/executeCommand",
                 R"({"command":"quorvane.run","arguments":)" + std::string(arguments) + "}");
}

// The type is the protocol's message type: 1 is an error, 2 a warning, 3 information.
std::string shown(int type, std::string_view text) {
  return canonical(R"({"jsonrpc":"2.0","method":"window/showMessage","params":{"type":)" + std::to_string(type) +
                   R"(,"message":")" + std::string(text) + R"("}})");
}

// STOP counts as a normal end with status 0, an error report gives 1, and a program cut off while
// running gives 3. In the last case the lines are numbered 10, 12 and 14, the start and step used
// when the options line names none, so @end stops at 14.
TEST(CodeLens, RunTellsHowTheRunEnded) {
  struct {
    const char* what;
    const char* text;
    int type;
    const char* ending;
    int status;
  } cases[] = {
      {"a report", "10 PRINT 1\n20 STOP\n", 3, "9 STOP statement, 20:1", 0},
      {"an error report", "10 PRINT 1/0\n", 1, "6 Number too big, 10:1", 1},
      {"a program that never ends, bounded", "10 GO TO 10\n", 2, "still running at frame 250, line 10", 3},
      {"a listing that does not convert", "10 PRINT 1e99\n", 1,
       "game.bas:1:1: error: exponent out of range (number too big)", 1},
      {"labels mode from the options line", "# quorvane -l\n@top: PRINT 2\nGO TO @end\n@end: STOP\n", 3,
       "9 STOP statement, 14:1", 0},
  };
  for (const auto& k : cases) {
    // Four replies here, not three: the message shown to the user comes before the result of the
    // command, and both carry the same ending.
    conversation c = talk(k.text, run_command(R"(["file:///dir/game.bas"])"));
    ASSERT_EQ(c.replies.size(), 4u) << k.what << c.raw;
    EXPECT_EQ(c.replies[2], shown(k.type, k.ending)) << k.what;
    EXPECT_EQ(c.replies[3],
              result(R"({"ending":")" + std::string(k.ending) + R"(","status":)" + std::to_string(k.status) + "}"))
        << k.what;
  }
}

// A refusal is an error reply alone. A message shown besides it would make four replies, and
// answer would then return the raw output, which does not match.
TEST(CodeLens, RunRefusesWhatItCannotRun) {
  struct {
    const char* what;
    std::string request;
    const char* error;
  } cases[] = {
      {"no document", run_command(R"(["file:///other.bas"])"), "no open document file:///other.bas"},
      {"no arguments", run_command("[]"), "quorvane.run wants the document's URI"},
      {"another command", request(5, "workspace/executeCommand", R"({"command":"rm"})"), "no command rm"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(
        answer("10 STOP\n", k.request),
        canonical(R"({"jsonrpc":"2.0","id":5,"error":{"code":-32602,"message":")" + std::string(k.error) + R"("}})"))
        << k.what;
}

}  // namespace
