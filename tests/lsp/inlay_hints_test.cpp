// Inlay hints: the value a hidden form written in escapes holds, where the
// digits would store another, and where a jump to a missing line lands.
#include <gtest/gtest.h>

#include "conversation.h"

using namespace lsp_test;

namespace {

// Runs a whole conversation for one listing and gives back the reply to its inlayHint request, id
// 5. The range is spliced as raw JSON right behind the textDocument member, so it must begin with
// a comma; left empty, the request names no range.
std::string answer(const std::string& text, std::string_view range = "") {
  std::string params = R"({"textDocument":{"uri":"file:///h.bas"})" + std::string(range) + "}";
  conversation c = converse(opening() + std::vector<std::string>{did_open("file:///h.bas", text),
                                                                 request(5, "textDocument/inlayHint", params)});
  // Three replies are expected: to initialize, the diagnostics published for the opened listing,
  // and the hints. With another count the raw output is returned, so the failed comparison shows
  // what was written instead of indexing past the end.
  return c.replies.size() == 3 ? c.replies[2] : c.raw;
}

// Replies are compared as strings, so the expected text goes through canonical and its spacing and
// key order need not match what the server writes.
std::string result(std::string_view r) {
  return canonical(R"({"jsonrpc":"2.0","id":5,"result":)" + std::string(r) + "}");
}

// Positions count from 0 and lie just behind the number: the first case has 9 characters before
// its form and 30 in it, hence character 39.
std::string hint(int line, int character, std::string_view label) {
  return R"({"position":{"line":)" + std::to_string(line) + R"(,"character":)" + std::to_string(character) +
         R"(},"label":")" + std::string(label) + R"(","paddingLeft":true})";
}

TEST(InlayHints, HiddenValuesAndLandingLines) {
  struct {
    const char* what;
    const char* text;
    std::string hints;
  } cases[] = {
      {"a form that holds another value than its digits", "10 PRINT \\{49}\\{14}\\{0}\\{0}\\{2}\\{0}\\{0}\n",
       "[" + hint(0, 39, "= 2") + "]"},
      {"the ROM's rounding of .1, as quorvane-list keeps it",
       "10 LET a=.\\{49}\\{14}\\{125}\\{76}\\{204}\\{204}\\{204}\n", "[" + hint(0, 49, "= 0.09999999997671694") + "]"},
      {"a form its digits give: nothing to show", "10 PRINT \\{49}\\{14}\\{0}\\{0}\\{1}\\{0}\\{0}\n", "[]"},
      {"BIN digits", "10 PRINT BIN \\{49}\\{48}\\{14}\\{0}\\{0}\\{2}\\{0}\\{0}\n", "[]"},
      {"BIN digits with another value", "10 PRINT BIN \\{49}\\{14}\\{0}\\{0}\\{2}\\{0}\\{0}\n",
       "[" + hint(0, 43, "= 2") + "]"},
      {"a marker behind no digits is no number", "10 PRINT \"\\{14}\\{0}\\{0}\\{2}\\{0}\\{0}\"\n", "[]"},
      {"jumps to missing lines", "10 GO TO 25: GO TO 30\n30 GO SUB 100: RESTORE 5\n",
       "[" + hint(0, 11, "→ 30") + "," + hint(1, 13, "→ end") + "," + hint(1, 24, "→ 10") + "]"},
      {"labels always land", "# quorvane -l\n@a: GO TO @a\n", "[]"},
  };
  for (const auto& k : cases) EXPECT_EQ(answer(k.text), result(k.hints)) << k.what;
  // Only the hints inside the range asked for.
  EXPECT_EQ(answer("10 GO TO 25\n20 GO TO 25\n30 GO TO 25\n",
                   R"(,"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":11}})"),
            result("[" + hint(1, 11, "→ 30") + "]"));
}

}  // namespace
