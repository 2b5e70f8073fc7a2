// Folding ranges, workspace symbols and the semantic tokens of lines the
// converter refuses: each request on a small listing, its exact answer.
#include <gtest/gtest.h>

#include "conversation.h"

using namespace lsp_test;

namespace {

// The opening brings one reply, each document its diagnostics and the request its answer, hence 2
// plus the number of documents. With another count the raw conversation is returned, so that the
// failure shows it.
std::string answer(const std::vector<std::string>& documents, const std::string& request_text) {
  conversation c = converse(opening() + documents + std::vector<std::string>{request_text});
  return c.replies.size() == 2 + documents.size() ? c.replies.back() : c.raw;
}

// The vector is named in full because a bare braced list holding one string would also fit this
// overload's own text parameter.
std::string answer(const std::string& text, const std::string& request_text) {
  return answer(std::vector<std::string>{did_open("file:///f.bas", text)}, request_text);
}

// Each request in these tests must have the id 5, since it is fixed here.
std::string result(std::string_view r) {
  return canonical(R"({"jsonrpc":"2.0","id":5,"result":)" + std::string(r) + "}");
}

// The parameters of both the folding and the semantic token requests. The URI is the one under
// which the single-text answer() opens its document.
const std::string of_document = R"({"textDocument":{"uri":"file:///f.bas"}})";

TEST(Folding, HeadingsAndRoutines) {
  struct {
    const char* what;
    const char* text;
    const char* ranges;
  } cases[] = {
      {"a heading to the next", "10 REM Setup\n20 CLS\n30 BORDER 0\n40 REM Main\n50 GO TO 50\n",
       R"([{"startLine":0,"endLine":2,"kind":"region"},{"startLine":3,"endLine":4,"kind":"region"}])"},
      {"an empty line or a comment ends a heading's block",
       "10 REM Setup\n20 CLS\n\n30 PRINT\n40 REM Main\n50 CLS\n# the end\n60 STOP\n",
       R"([{"startLine":0,"endLine":1,"kind":"region"},{"startLine":4,"endLine":5,"kind":"region"}])"},
      {"a REM without words, or behind a statement, is no heading", "10 REM\n20 CLS: REM x\n30 CLS\n", "[]"},
      {"a heading alone folds nothing", "10 REM Setup\n\n20 CLS\n", "[]"},
      {"a GO SUB's line to its RETURN", "10 GO SUB 100\n20 STOP\n100 PRINT 1\n110 PRINT 2\n120 RETURN\n130 PRINT 3\n",
       R"([{"startLine":2,"endLine":4}])"},
      {"no RETURN before the next routine", "10 GO SUB 100: GO SUB 110\n100 PRINT\n110 RETURN\n", "[]"},
      {"a label from its lone definition to its RETURN, inside a heading",
       "# quorvane -l\nREM Sound\n@beep:\nBEEP 1,2\nRETURN\n",
       R"([{"startLine":1,"endLine":4,"kind":"region"},{"startLine":2,"endLine":4}])"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(answer(k.text, request(5, "textDocument/foldingRange", of_document)), result(k.ranges)) << k.what;
}

// The symbols come document by document and, within one, in the order of the text.
TEST(WorkspaceSymbols, LabelsAndHeadingsOfEveryOpenDocument) {
  const std::vector<std::string> open = {
      did_open("file:///a.bas", "# quorvane -l\n@main: GO SUB @draw_all\n@draw_all: RETURN\n"),
      did_open("file:///b.bas", "10 REM Drawing\n20 STOP\n"),
  };
  // The range stays on one line, so the line is given once and used for both ends. Nothing is
  // escaped.
  auto symbol = [](const char* name, int kind, const char* container, const char* uri, int line, int from, int to) {
    return R"({"name":")" + std::string(name) + R"(","kind":)" + std::to_string(kind) + R"(,"containerName":")" +
           container + R"(","location":{"uri":")" + uri + R"(","range":{"start":{"line":)" + std::to_string(line) +
           R"(,"character":)" + std::to_string(from) + R"(},"end":{"line":)" + std::to_string(line) +
           R"(,"character":)" + std::to_string(to) + "}}}}";
  };
  // Kind 12 is the protocol's Function, for a label, and 3 its Namespace, for a heading. The text
  // has no line numbers of its own, so the container names the ones the conversion gives: 10 and
  // 12.
  const std::string main = symbol("@main", 12, "line 10", "file:///a.bas", 1, 0, 5);
  const std::string draw = symbol("@draw_all", 12, "line 12", "file:///a.bas", 2, 0, 9);
  // The range begins right behind REM at 6, with the space, while the name is given without it.
  const std::string drawing = symbol("Drawing", 3, "line 10", "file:///b.bas", 0, 6, 14);
  // A query is found anywhere in a name, whatever its case, and an empty one finds everything. Its
  // letters must stand together: "ain" is in @main, but in Drawing a w comes between, so that is
  // not found.
  struct {
    const char* query;
    std::string symbols;
  } cases[] = {
      {"", "[" + main + "," + draw + "," + drawing + "]"},
      {"DRAW", "[" + draw + "," + drawing + "]"},
      {"ain", "[" + main + "]"},
      {"nothing", "[]"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(answer(open, request(5, "workspace/symbol", R"({"query":")" + std::string(k.query) + "\"}")),
              result(k.symbols))
        << k.query;
}

TEST(SemanticTokens, LinesThatDoNotConvert) {
  // Types: keyword 0, number 1, string 2, escape 3, label 4, comment 5.
  // Line 20 holds a number quorvane refuses; the lines round it convert.
  EXPECT_EQ(answer("10 PRINT 1\n20 PRINT \"a\\{13}\";1e99: REM c\n30 CLS\n",
                   request(5, "textDocument/semanticTokens/full", of_document)),
            result(R"({"data":[0,0,2,1,1, 0,3,5,0,0, 0,6,1,1,0,
                               1,0,2,1,1, 0,3,5,0,0, 0,6,2,2,0, 0,2,5,3,0, 0,5,1,2,0, 0,2,4,1,0, 0,6,3,0,0, 0,3,2,5,0,
                               1,0,2,1,1, 0,3,3,0,0]})"));
  // A continued line that does not convert: its second text line has no
  // line number in front.
  EXPECT_EQ(answer("10 PRINT 1e99;\\\n2\n", request(5, "textDocument/semanticTokens/full", of_document)),
            result(R"({"data":[0,0,2,1,1, 0,3,5,0,0, 0,6,4,1,0, 1,0,1,1,0]})"));
  // A fatal error (the same label defined twice) stops the conversion
  // before any line: every line keeps its tokens all the same.
  EXPECT_EQ(
      answer("# quorvane -l\n@a: GO TO @a\n@a: PRINT 2\n", request(5, "textDocument/semanticTokens/full", of_document)),
      result(R"({"data":[0,0,13,5,0, 1,0,2,4,1, 0,4,5,0,0, 0,6,2,4,0, 1,0,2,4,1, 0,4,5,0,0, 0,6,1,1,0]})"));
}

}  // namespace
