// The tokens of a listing as the analysis reads them off the stored
// bodies: each with its place and kind, none made of what has no text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/analysis.h"

using namespace quorvane::lsp;

namespace {

// "kind@at+size" for each token, for readable comparisons.
std::string tokens_of(std::string_view text, bool labels = false) {
  quorvane::check::check_settings how;
  how.labels = labels;
  line_index lines(text);
  analysis a = analyse(text, lines, how);
  static const char* const names[] = {"keyword", "number", "string", "escape", "label", "line", "comment"};
  std::string s;
  for (const token& t : a.tokens)
    s += std::string(s.empty() ? "" : " ") + names[static_cast<int>(t.kind)] + "@" + std::to_string(t.at) + "+" +
         std::to_string(t.size);
  return s;
}

TEST(Analysis, TokensOfLines) {
  struct {
    const char* text;
    const char* tokens;
  } cases[] = {
      // DEF FN's slots, behind a parameter and a space or behind nothing,
      // are no numbers; the 2 is.
      {"10 DEF FN s(x )=x*2: DEF FN t()=1\n", "line@0+2 keyword@3+6 number@18+1 keyword@21+6 number@32+1"},
      // A '-' behind a letter is no sign; behind a digit it starts a number.
      {"10 LET a=b-3: LET c=5-3\n", "line@0+2 keyword@3+3 number@11+1 keyword@14+3 number@20+1 number@21+2"},
      // BIN's digits, a number in the floating form, GO TO written together.
      {"10 PRINT BIN 101;1e3: GOTO 10\n",
       "line@0+2 keyword@3+5 keyword@9+3 number@13+3 number@17+3 keyword@22+4 number@27+2"},
      // Escapes split their string; the resets in front of the quote are none.
      {"10 PRINT \"\\#2a\\::\"\n", "line@0+2 keyword@3+5 string@9+1 escape@10+3 string@13+1 escape@14+3 string@17+1"},
      // Braces that hold no value are no value escape: \{ is the brace as
      // it stands, and \} the next escape.
      {"10 PRINT \"\\{\\}x\"\n", "line@0+2 keyword@3+5 string@9+1 escape@10+2 escape@12+2 string@14+2"},
      // REM takes the rest, escapes and all; a comment line is one token.
      {"# quorvane\n10 REM \\a GO TO\n", "comment@0+10 line@11+2 keyword@14+3 comment@17+9"},
      // A continued line: the tokens of its second physical line.
      {"10 PRINT 1;\\\n2\n", "line@0+2 keyword@3+5 number@9+1 number@13+1"},
  };
  for (const auto& k : cases) EXPECT_EQ(tokens_of(k.text), k.tokens) << k.text;
}

TEST(Analysis, LabelsAndTheirLines) {
  std::string_view text = "@a: GO TO @b\n@b:\n\n# c\nPRINT @a: PRINT \"@a \"\n";
  EXPECT_EQ(tokens_of(text, true),
            "label@0+2 keyword@4+5 label@10+2 label@13+2 comment@18+3 keyword@22+5 label@28+2 "
            "keyword@32+5 string@38+5");
  quorvane::check::check_settings how;
  how.labels = true;
  line_index lines(text);
  analysis a = analyse(text, lines, how);
  ASSERT_EQ(a.labels.size(), 2u);
  EXPECT_EQ(a.labels[1].line, 12);  // alone on its line: it names the next line with text
  // The reference inside the string is replaced too: no token of its own,
  // but a target, which a rename reaches.
  ASSERT_EQ(a.targets.size(), 3u);
  EXPECT_EQ(a.targets[0].label, 1);
  EXPECT_EQ(a.targets[1].label, 0);
  EXPECT_EQ(a.targets[2].label, 0);
  EXPECT_EQ(a.targets[2].at, 39u);
  EXPECT_EQ(a.targets[2].size, 2u);
}

TEST(Analysis, AContinuedLineTakesOneNumber) {
  std::string_view text = "@a: PRINT 1;\\\n2\n@b: CLS\n";
  quorvane::check::check_settings how;
  how.labels = true;
  line_index lines(text);
  analysis a = analyse(text, lines, how);
  ASSERT_EQ(a.labels.size(), 2u);
  EXPECT_EQ(a.labels[0].line, 10);
  EXPECT_EQ(a.labels[1].line, 12);
  ASSERT_EQ(a.lines.size(), 2u);
  EXPECT_EQ(a.lines[1].number, 12);
}

}  // namespace
