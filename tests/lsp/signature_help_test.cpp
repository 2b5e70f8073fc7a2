// Signature help: the keyword whose parameters the cursor is in, and the
// parameter reached, on small statements.
#include <gtest/gtest.h>

#include "conversation.h"

using namespace lsp_test;

namespace {

// Opening, didOpen and the request bring one reply each, so the answer is the third. With another
// count the whole raw conversation is returned, which fails the comparison and shows what
// happened.
std::string answer(const std::string& text, int line, int character) {
  conversation c = converse(
      opening() + std::vector<std::string>{did_open("file:///s.bas", text),
                                           at(5, "textDocument/signatureHelp", "file:///s.bas", line, character)});
  return c.replies.size() == 3 ? c.replies[2] : c.raw;
}

// The id is the 5 that answer() sends; the two must be changed together.
std::string result(std::string_view r) {
  return canonical(R"({"jsonrpc":"2.0","id":5,"result":)" + std::string(r) + "}");
}

// Several cases expect the same text, so it stands here once and must match the server's word for
// word.
const char* const at_doc = "In PRINT and INPUT, moves the print position to the line (0 to 21) and column (0 to 31).";
const char* const plot_doc = "Sets the pixel x across, y up, and makes it the last point plotted.";

// Builds only the result, which result() then wraps. The parameters go in as ready JSON, while
// label and doc are put between quotes unescaped, so neither may hold a quote or a backslash.
std::string help(std::string_view label, std::string_view parameters, int active, std::string_view doc) {
  return R"({"signatures":[{"label":")" + std::string(label) + R"(","parameters":)" + std::string(parameters) +
         R"(,"documentation":")" + std::string(doc) + R"("}],"activeSignature":0,"activeParameter":)" +
         std::to_string(active) + "}";
}

// A parameter is named by its offsets in the label, the end not included: in "AT line,column" the
// word line is 3 to 7 and column 8 to 14.
const char* const at_params = R"([{"label":[3,7]},{"label":[8,14]}])";
// The optional colours in the label are no parameter, so x at 16 is number 0 and y at 18 is number
// 1.
const char* const plot_params = R"([{"label":[16,17]},{"label":[18,19]}])";

// The active parameter is the number of separators passed at the same depth, held at the last one:
// "PLOT 1,2," has two commas but stays on 1. In DEF FN the = separates, as a comma does elsewhere.
TEST(SignatureHelp, TheParameterReachedByCommas) {
  const std::string at0 = help("AT line,column", at_params, 0, at_doc);
  const std::string at1 = help("AT line,column", at_params, 1, at_doc);
  const std::string plot0 = help("PLOT [colours;] x,y", plot_params, 0, plot_doc);
  const std::string plot1 = help("PLOT [colours;] x,y", plot_params, 1, plot_doc);
  // The cursor is at the end of the text in all cases but the last, where it is at 10, behind the
  // comma and in front of the escape that does not convert.
  struct {
    const char* what;
    const char* text;
    int character;
    std::string result;
  } cases[] = {
      {"behind the keyword", "10 PRINT AT ", 12, at0},
      {"behind the comma", "10 PRINT AT 3,", 14, at1},
      {"a comma inside brackets counts not", "10 PRINT AT (1,2", 16, at0},
      {"a comma inside a string counts not", "10 PRINT AT CODE \",\",", 21, at1},
      {"the item ends at ;", "10 PRINT AT 1,2;", 16, "null"},
      {"colour items before the statement's own", "10 PLOT INK 2;3,", 16, plot1},
      {"inside a colour item", "10 PLOT INK ", 12,
       help("INK colour", R"([{"label":[4,10]}])", 0,
            "Sets the colour of what is printed next, 0 to 7 (8 keeps, 9 contrasts).")},
      {"a function's operand ends at its comma", "10 PLOT PEEK 1,", 15, plot1},
      {"a function's brackets", "10 PRINT ATTR (1,", 17,
       help("ATTR (line,column)", R"([{"label":[6,10]},{"label":[11,17]}])", 1,
            "The colour attribute byte of the character cell.")},
      {"behind the function's brackets, the outer call again", "10 PRINT AT POINT (1,2),", 24, at1},
      {"SAVE's CODE", "10 SAVE \"x\" CODE 16384,", 23,
       help("CODE start,length", R"([{"label":[5,10]},{"label":[11,17]}])", 1,
            "The length bytes from the address start.")},
      {"a further comma stays on the last parameter", "10 PLOT 1,2,", 12, plot1},
      {"a statement ends at :", "10 PLOT 1,2: PRINT ", 19, "null"},
      {"THEN begins a statement", "10 IF a THEN PLOT ", 18, plot0},
      {"inside a string", "10 PLOT \"a,", 11, "null"},
      {"inside a comment", "10 REM PLOT 1,", 14, "null"},
      {"a keyword without parameters", "10 CLS ", 7, "null"},
      {"DEF FN behind its =", "10 DEF FN f(x)=", 15,
       help("DEF FN f(parameters)=expression", R"([{"label":[7,20]},{"label":[21,31]}])", 1,
            "Defines the function f, called as FN f(arguments).")},
      {"a line that does not convert", "10 PLOT 1,\\{999}", 10, plot1},
  };
  for (const auto& k : cases) EXPECT_EQ(answer(k.text, 0, k.character), result(k.result)) << k.what;
}

}  // namespace
