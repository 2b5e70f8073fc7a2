// Definition, references, document symbols, completion and semantic
// tokens, each a request on a small listing with its exact answer.
#include <gtest/gtest.h>

#include "conversation.h"

using namespace lsp_test;

namespace {

const char* const numbered =
    "10 REM Setup\n"
    "20 GO SUB 100: GO TO 20\n"
    "30 RUN 20\n"
    "100 REM Routine\n"
    "110 RETURN\n";

const char* const labelled =
    "# quorvane -l\n"
    "@main: GO SUB @sub\n"
    "GO TO @main\n"
    "@sub: RETURN\n";

// The answer to one request on a listing.
std::string answer(const std::string& text, const std::string& request_text) {
  // The request must carry id 5, the id that result() expects.
  conversation c = converse(opening() + std::vector<std::string>{did_open("file:///n.bas", text), request_text});
  // The replies are to initialize, the diagnostics published on opening, and the answer; with any
  // other count the raw output shows in the failure.
  return c.replies.size() == 3 ? c.replies[2] : c.raw;
}

std::string location(int l0, int c0, int l1, int c1) {
  return R"({"range":{"start":{"line":)" + std::to_string(l0) + R"(,"character":)" + std::to_string(c0) +
         R"(},"end":{"line":)" + std::to_string(l1) + R"(,"character":)" + std::to_string(c1) +
         R"(}},"uri":"file:///n.bas"})";
}

// Wraps a bare result and puts it in canonical form, so the helpers and tables may write their
// keys in any order.
std::string result(std::string_view r) {
  return canonical(R"({"jsonrpc":"2.0","id":5,"result":)" + std::string(r) + "}");
}

// One row of the definition, references and completion tables: a cursor position in a listing and
// the bare result expected there.
struct request_case {
  const char* what;
  const char* text;
  int line, character;
  // Raw JSON added to the params, so it is empty or begins with a comma; the completion cases
  // leave it empty.
  const char* more;  // further params
  std::string result;
};

// A jump leads to the number or label that begins its target line, not to the whole line, and a
// line's own number leads to itself. A number counts only where a line is meant: the 100 of PRINT
// 100 gives null. In the LIST case the colon inside the string must not end the statement, or the
// 20 at column 18 would no longer be seen as LIST's line.
TEST(Navigation, DefinitionAndReferences) {
  const request_case definitions[] = {
      {"a jump's line", numbered, 1, 11, "", location(3, 0, 3, 3)},
      {"a jump to its own line", numbered, 1, 22, "", location(1, 0, 1, 2)},
      {"a line's own number", numbered, 4, 1, "", location(4, 0, 4, 3)},
      {"a label reference", labelled, 1, 16, "", location(3, 0, 3, 4)},
      {"LIST to a stream by a string's code, the string holding a colon", "10 LIST #CODE \":\";20\n20 STOP\n", 0, 18,
       "", location(1, 0, 1, 2)},
      {"nothing there", numbered, 1, 5, "", "null"},
      {"a number that is no line", "10 PRINT 100\n", 0, 10, "", "null"},
  };
  for (const request_case& k : definitions)
    EXPECT_EQ(answer(k.text, at(5, "textDocument/definition", "file:///n.bas", k.line, k.character, k.more)),
              result(k.result))
        << k.what;
  // The definition comes first when it is asked for, then the uses in text order. With the cursor
  // on the 20 of RUN 20 and no declaration wanted, the answer is the GO TO at 1:21 and the RUN
  // itself at 2:7. Where nothing is referred to the answer is an empty list, not the null of a
  // definition.
  const request_case references[] = {
      {"a line, with its number", numbered, 3, 1, R"(,"context":{"includeDeclaration":true})",
       "[" + location(3, 0, 3, 3) + "," + location(1, 10, 1, 13) + "]"},
      {"a line from a jump", numbered, 2, 8, R"(,"context":{"includeDeclaration":false})",
       "[" + location(1, 21, 1, 23) + "," + location(2, 7, 2, 9) + "]"},
      {"a label", labelled, 1, 2, R"(,"context":{"includeDeclaration":false})", "[" + location(2, 6, 2, 11) + "]"},
      {"a label with its definition", labelled, 2, 7, R"(,"context":{"includeDeclaration":true})",
       "[" + location(1, 0, 1, 5) + "," + location(2, 6, 2, 11) + "]"},
      {"a keyword", numbered, 1, 4, "", "[]"},
      {"a line listed to a stream", "10 LIST #3;20: GO TO 20\n20 STOP\n", 1, 0,
       R"(,"context":{"includeDeclaration":false})", "[" + location(0, 11, 0, 13) + "," + location(0, 21, 0, 23) + "]"},
  };
  for (const request_case& k : references)
    EXPECT_EQ(answer(k.text, at(5, "textDocument/references", "file:///n.bas", k.line, k.character, k.more)),
              result(k.result))
        << k.what;
}

TEST(Navigation, DocumentSymbols) {
  EXPECT_EQ(answer(numbered, request(5, "textDocument/documentSymbol", R"({"textDocument":{"uri":"file:///n.bas"}})")),
            result(R"([
      {"name":"Setup","detail":"line 10","kind":3,
       "range":{"start":{"line":0,"character":0},"end":{"line":0,"character":12}},
       "selectionRange":{"start":{"line":0,"character":6},"end":{"line":0,"character":12}}},
      {"name":"Routine","detail":"line 100","kind":3,
       "range":{"start":{"line":3,"character":0},"end":{"line":3,"character":15}},
       "selectionRange":{"start":{"line":3,"character":7},"end":{"line":3,"character":15}}}])"));
  EXPECT_EQ(answer(labelled, request(5, "textDocument/documentSymbol", R"({"textDocument":{"uri":"file:///n.bas"}})")),
            result(R"([
      {"name":"@main","detail":"line 10","kind":12,
       "range":{"start":{"line":1,"character":0},"end":{"line":1,"character":5}},
       "selectionRange":{"start":{"line":1,"character":0},"end":{"line":1,"character":5}}},
      {"name":"@sub","detail":"line 14","kind":12,
       "range":{"start":{"line":3,"character":0},"end":{"line":3,"character":4}},
       "selectionRange":{"start":{"line":3,"character":0},"end":{"line":3,"character":4}}}])"));
}

// The label is also the text put in, over columns from to to of one line. Behind @m only the m, 7
// to 8, is replaced, so label items are named without their @.
std::string item(const char* label, int kind, const char* detail, int line, int from, int to) {
  return R"({"label":")" + std::string(label) + R"(","kind":)" + std::to_string(kind) + R"(,"detail":")" + detail +
         R"(","textEdit":{"newText":")" + label + R"(","range":{"start":{"line":)" + std::to_string(line) +
         R"(,"character":)" + std::to_string(from) + R"(},"end":{"line":)" + std::to_string(line) + R"(,"character":)" +
         std::to_string(to) + "}}}}";
}

// Keywords take the case of what was typed: PR gives PRINT, ra gives randomize, Go gives Go sub
// and Go to, while the detail stays in capitals. Behind GO TO with nothing typed yet, every line
// is offered, the one being written included, and the range is empty at the cursor.
TEST(Navigation, Completion) {
  const request_case cases[] = {
      {"a keyword in capitals", "10 PR", 0, 5, "", "[" + item("PRINT", 14, "PRINT [items]", 0, 3, 5) + "]"},
      {"a keyword in lower case", "10 ra", 0, 5, "", "[" + item("randomize", 14, "RANDOMIZE [n]", 0, 3, 5) + "]"},
      {"a keyword with a capital", "10 Go", 0, 5, "",
       "[" + item("Go sub", 14, "GO SUB line", 0, 3, 5) + "," + item("Go to", 14, "GO TO line", 0, 3, 5) + "]"},
      {"labels behind @", "# quorvane -l\n@main: CLS\n@mob: CLS\nGO TO @m", 3, 8, "",
       "[" + item("main", 18, "line 10", 3, 7, 8) + "," + item("mob", 18, "line 12", 3, 7, 8) + "]"},
      {"line numbers behind GO TO", "10 CLS\n20 GO TO ", 1, 9, "",
       "[" + item("10", 12, "CLS", 1, 9, 9) + "," + item("20", 12, "GO TO ", 1, 9, 9) + "]"},
      {"nothing inside a string", "10 PRINT \"PR", 0, 12, "", "[]"},
      {"nothing inside a comment", "10 REM PR", 0, 9, "", "[]"},
  };
  for (const request_case& k : cases)
    EXPECT_EQ(answer(k.text, at(5, "textDocument/completion", "file:///n.bas", k.line, k.character)), result(k.result))
        << k.what;
}

// A start delta counts from the start of the token before it, or from column 0 on a new line. A
// string is cut around its escapes: "a\#1b" gives tokens of 2, 3 and 2. In the DEF FN line the
// delta of 15 leads from column 3 straight to the 2 at column 18. Modifier 1 marks a declaration,
// so the 10 that begins a line has it and the 10 of GO TO does not. The emoji takes two UTF-16
// units, which makes its string 4 long and puts the next label 5 on.
TEST(Navigation, SemanticTokens) {
  // Each token: line delta, start delta, length, type, modifiers; the
  // types are keyword 0, number 1, string 2, escape 3, label 4, comment 5.
  // DEF FN's parameter slots are no numbers.
  EXPECT_EQ(answer("10 PRINT \"a\\#1b\";1: REM x\n20 GO TO 10\n30 DEF FN s(x )=x*2\n",
                   request(5, "textDocument/semanticTokens/full", R"({"textDocument":{"uri":"file:///n.bas"}})")),
            result(R"({"data":[0,0,2,1,1, 0,3,5,0,0, 0,6,2,2,0, 0,2,3,3,0, 0,3,2,2,0, 0,3,1,1,0, 0,3,3,0,0, 0,3,2,5,0,
                               1,0,2,1,1, 0,3,5,0,0, 0,6,2,1,0, 1,0,2,1,1, 0,3,6,0,0, 0,15,1,1,0]})"));
  // Labels, a comment line, and columns in UTF-16 behind an emoji.
  EXPECT_EQ(answer("# quorvane -l\n@a: PRINT \"😀\";@a\n",
                   request(5, "textDocument/semanticTokens/full", R"({"textDocument":{"uri":"file:///n.bas"}})")),
            result(R"({"data":[0,0,13,5,0, 1,0,2,4,1, 0,4,5,0,0, 0,6,4,2,0, 0,5,2,4,0]})"));
}

}  // namespace
