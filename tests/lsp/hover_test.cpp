// Hover: keywords from the table, numbers with their stored bytes,
// escapes, the lines that jumps and labels reach.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "conversation.h"

using namespace lsp_test;

namespace {

struct hover_case {
  const char* what;
  int line, character;
  const char* value;  // the markdown shown; "" for no hover
  int from, to;       // the range on that line
};

// Gives the reply as raw text. If the count of messages is wrong, the whole conversation is
// returned instead, so that the failed comparison shows what was said.
std::string hover_of(const char* options, const std::string& text, const hover_case& k) {
  conversation c =
      converse(opening("{}", options) +
               std::vector<std::string>{did_open("file:///h.bas", text),
                                        at(5, "textDocument/hover", "file:///h.bas", k.line, k.character)});
  return c.replies.size() == 3 ? c.replies[2] : c.raw;
}

std::string expected(const hover_case& k) {
  // The reply is compared as a string, so the members must stand in alphabetical order without
  // spaces, as the JSON library writes them; dump() below gives the same form.
  if (!*k.value) return R"({"id":5,"jsonrpc":"2.0","result":null})";
  nlohmann::json r = {
      {"jsonrpc", "2.0"},
      {"id", 5},
      {"result",
       {{"contents", {{"kind", "markdown"}, {"value", k.value}}},
        {"range",
         {{"start", {{"line", k.line}, {"character", k.from}}}, {"end", {{"line", k.line}, {"character", k.to}}}}}}}};
  return r.dump();
}

TEST(Hover, NumberedListing) {
  const std::string text =
      "10 REM the £ game\n"
      "20 LET a=0.1: LET b=BIN 101: LET c=65536\n"
      "30 PRINT \"\\#2hi\\a\\{96}\\::\": GO TO 40\n"
      "40 GO SUB 35: RESTORE 100\n";
  const hover_case cases[] = {
      {"a keyword", 1, 4, "`LET v=expression`\n\nGives the variable the value of the expression.", 3, 6},
      {"a keyword at its last letter", 1, 6, "`LET v=expression`\n\nGives the variable the value of the expression.", 3,
       6},
      {"a decimal", 1, 10, "`0.1` is stored as `0E 7D 4C CC CC CD`: the Spectrum computes with 0.10000000000582077.", 9,
       12},
      {"a BIN literal", 1, 25, "`BIN 101` is stored as `0E 00 00 05 00 00`: the Spectrum computes with 5.", 24, 27},
      {"a number in the floating form", 1, 37,
       "`65536` is stored as `0E 91 00 00 00 00`: the Spectrum computes with 65536.", 35, 40},
      {"an INK escape", 2, 11, "INK 2: the control codes 16, 2; reset at the string's closing quote.", 10, 13},
      {"a graphic", 2, 15, "Stands for the user-defined graphic A (144).", 15, 17},
      {"the pound", 2, 18, "Stands for £ (96).", 17, 22},
      {"a block graphic", 2, 22, "Stands for the block graphic 143.", 22, 25},
      {"a jump to a line", 2, 35, "Line 40:\n```\n40 GO SUB 35: RESTORE 100\n```", 34, 36},
      {"a jump to a missing line", 3, 10,
       "There is no line 35; GO SUB reaches line 40:\n```\n40 GO SUB 35: RESTORE 100\n```", 10, 12},
      {"a jump past the last line", 3, 23, "RESTORE 100: there is no line 100 or after it.", 22, 25},
      {"inside a string", 2, 14, "", 0, 0},
      {"inside a comment", 0, 9, "", 0, 0},
      {"a line's own number", 1, 0, "", 0, 0},
  };
  for (const hover_case& k : cases) EXPECT_EQ(hover_of("null", text, k), expected(k)) << k.what;
}

TEST(Hover, LabelsMode) {
  const std::string text =
      "# quorvane -l -s 100 -i 10\n"
      "@loop: PRINT 1\n"
      "GO TO @loop\n"
      "@end:\n"
      "STOP\n";
  // The range of a label takes in its @ but not the colon of a definition: 6 to 11 for the
  // reference, 0 to 5 for @loop's definition.
  const hover_case cases[] = {
      {"a reference", 2, 8, "@loop is line 100:\n```\n@loop: PRINT 1\n```", 6, 11},
      {"a definition", 1, 2, "@loop names line 100.", 0, 5},
      {"a definition alone names the next line", 3, 1, "@end names line 120.", 0, 4},
      {"the options line is a comment", 0, 3, "", 0, 0},
  };
  for (const hover_case& k : cases) EXPECT_EQ(hover_of("null", text, k), expected(k)) << k.what;
}

}  // namespace
