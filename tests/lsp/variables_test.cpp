// The program's variables in the editor: completion by kind and by what
// the place wants, hover, definition, references, highlight, and rename
// accepted and refused, each a request on a small listing with its exact
// answer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "conversation.h"

using namespace lsp_test;
using nlohmann::json;

namespace {

// The one document of these tests. The helpers below build both requests and expected answers from
// it, so the two cannot differ.
const char* const uri = "file:///v.bas";

// The result (or the error) of one request after opening text.
json reply(const std::string& text, const std::string& request_text, const char* part = "result") {
  // A new server for each request, so no edit or state is carried from one expectation to the
  // next.
  conversation c = converse(opening() + std::vector<std::string>{did_open(uri, text), request_text});
  EXPECT_EQ(c.replies.size(), 3u) << c.raw;
  // The EXPECT above records the failure but does not stop, and a fatal ASSERT is not allowed in a
  // function that returns a value, so the function leaves by itself before it indexes the list.
  if (c.replies.size() != 3) return json();
  json r = json::parse(c.replies[2]);
  // A result that is null is still present and comes back as a JSON null. Only a missing part
  // gives the string, which equals no expected value and shows the whole reply in the failure.
  return r.contains(part) ? r[part] : json("no " + std::string(part) + " in " + c.replies[2]);
}

// The library makes an object of a braced list whose entries are all pairs beginning with a
// string, so these braces are objects and not arrays.
json range(int l0, int c0, int l1, int c1) {
  return {{"start", {{"line", l0}, {"character", c0}}}, {"end", {{"line", l1}, {"character", c1}}}};
}

// For names, which stay on one line; to is the column behind the last character.
json location(int line, int from, int to) { return {{"uri", uri}, {"range", range(line, from, line, to)}}; }

// Keeps the order in which the server sent the items, which is not the order an editor shows: that
// comes from sortText. An item whose sortText begins with 1 gets the "~"; one without a sortText
// counts as preferred.
std::vector<std::string> labels(const json& items) {
  std::vector<std::string> found;
  for (const json& i : items) found.push_back(i.value("label", "?") + (i.value("sortText", "0")[0] == '1' ? "~" : ""));
  return found;
}

const char* const game =
    "10 LET score=0: LET sum=1: LET s$=\"ab\": DIM a(10,3): DIM t$(4,8)\n"
    "20 FOR i=1 TO 3: LET pressure=i: NEXT i\n"
    "30 DEF FN h(x)=x*sum\n"
    "40 INPUT LINE n$\n";

struct completion_case {
  const char* what;
  const char* typed;                // a line 50 with the cursor at its end
  std::vector<std::string> labels;  // "~" behind one that sorts after the preferred ones
};

// Where a value is wanted, variables of the wrong type are still offered but sort later, as
// "score~" behind k$=. Where the statement accepts only one kind, the others are left out: FOR
// offers i but not score, whose name is longer than one letter. Variables come in the order the
// program first names them.
TEST(Variables, CompletionByKindWhereTheStatementWantsIt) {
  const completion_case cases[] = {
      {"an expression: the variables, then the functions",
       "50 LET k=s",
       {"score", "sum", "s$", "str$", "sgn", "sqr", "sin", "screen$"}},
      {"a string wanted: the strings first",
       "50 LET k$=s",
       {"score~", "sum~", "s$", "str$", "sgn", "sqr", "sin", "screen$"}},
      {"behind + after a string", "50 PRINT s$+t", {"t$()", "tan", "tab"}},
      {"a comparison with a string", "50 IF n$=s", {"score~", "sum~", "s$", "str$", "sgn", "sqr", "sin", "screen$"}},
      {"a number's LET behind a string's in the line",
       "50 LET k$=\"\": LET k=s",
       {"score", "sum", "s$", "str$", "sgn", "sqr", "sin", "screen$"}},
      {"nothing typed yet: every variable, every function, PRINT's AT and TAB",
       "50 PRINT s$+",
       {"score~", "sum~", "s$",  "a()~", "t$()",    "i~",    "pressure~", "n$",  "bin",    "not",
        "chr$",   "str$", "usr", "in",   "peek",    "abs",   "sgn",       "sqr", "int",    "exp",
        "ln",     "atn",  "acs", "asn",  "tan",     "cos",   "sin",       "len", "val",    "code",
        "val$",   "tab",  "at",  "attr", "screen$", "point", "fn",        "pi",  "inkey$", "rnd"}},
      {"FOR wants a number of one letter", "50 FOR ", {"i"}},
      {"NEXT the same", "50 NEXT ", {"i"}},
      {"DIM wants an array", "50 DIM ", {"a()", "t$()"}},
      {"SAVE ... DATA an array too", "50 SAVE \"x\" DATA ", {"a()", "t$()"}},
      {"a DATA statement's values", "50 DATA s", {"score", "sum", "s$", "str$", "sgn", "sqr", "sin", "screen$"}},
      {"INPUT LINE wants a string", "50 INPUT LINE ", {"s$", "t$()", "n$"}},
      {"READ and the names behind its comma", "50 READ score,p", {"pressure"}},
      {"FN wants a function", "50 PRINT FN ", {"h"}},
      {"a statement's start: the commands, never a variable", "50 PR", {"PRINT"}},
      {"behind a value: the keywords", "50 PRINT score a", {"and", "abs", "atn", "acs", "asn", "at", "attr"}},
  };
  for (const completion_case& k : cases) {
    std::string text = std::string(game) + k.typed;
    // The typed texts are plain ASCII, so their size in bytes is also the column in the protocol's
    // units.
    int end = static_cast<int>(std::string_view(k.typed).size());
    EXPECT_EQ(labels(reply(text, at(5, "textDocument/completion", uri, 4, end))), k.labels) << k.what;
  }
}

TEST(Variables, CompletionItemsSayTheKindAndWhereTheValueComesFrom) {
  json items = reply(std::string(game) + "50 PRINT pr;a", at(5, "textDocument/completion", uri, 4, 11));
  // Ends the test on an empty or failed answer, before its first item is read.
  ASSERT_TRUE(items.is_array() && !items.empty()) << items;
  EXPECT_EQ(items[0], json::parse(R"({"label":"pressure","kind":6,"detail":"number, line 20","sortText":"0pressure",
      "textEdit":{"newText":"pressure","range":{"start":{"line":4,"character":9},"end":{"line":4,"character":11}}}})"));
  // The same line with the cursor at its end, behind the a: now the array comes first, and its
  // detail shows the bounds from its DIM.
  items = reply(std::string(game) + "50 PRINT pr;a", at(5, "textDocument/completion", uri, 4, 13));
  EXPECT_EQ(items[0]["detail"], "numeric array a(10,3)");
  // A parameter only inside its function's line.
  EXPECT_EQ(labels(reply("10 DEF FN f(x)=x+", at(5, "textDocument/completion", uri, 0, 17)))[0], "x");
}

// from and to are the columns of the name under the cursor, on the cursor's own line; to is not
// included.
struct hover_case {
  const char* what;
  int line, character;
  std::string value;
  int from, to;
};

TEST(Variables, Hover) {
  const std::string text = std::string(game) +
                           "50 PRINT score; FN h(2); lost; FN g(1)\n"
                           "60 PRINT kept\n"
                           "# kept = 3\n";
  // The array's range is the name alone, 44 to 45, without its brackets. The x at column 15 is the
  // one behind the = of the DEF FN, so a use inside the function's expression is taken as the
  // parameter, not as a variable of the program.
  const hover_case cases[] = {
      {"a number", 0, 8, "`score`: number\n\nFirst given a value by LET in line 10.", 7, 12},
      {"a numeric array with its bounds", 0, 44, "`a()`: numeric array\n\n`DIM a(10,3)` in line 10.", 44, 45},
      {"a FOR's control variable", 1, 38, "`i`: FOR control variable\n\nFirst given a value by FOR in line 20.", 38,
       39},
      {"a string by INPUT LINE", 3, 14, "`n$`: string\n\nFirst given a value by INPUT LINE in line 40.", 14, 16},
      {"a function", 4, 19, "`FN h`: function\n\nDefined by DEF FN in line 30.", 19, 20},
      {"a parameter", 2, 15, "`x`: parameter of FN h (DEF FN in line 30)\n\nGiven its value by each call of FN h.", 15,
       16},
      {"a number nothing gives a value", 4, 25,
       "`lost`: number\n\nNothing in the program gives it a value: reading it stops with 2 Variable not found.", 25,
       29},
      {"a function nothing defines", 4, 34,
       "`FN g`: function\n\nNo DEF FN defines it: calling it stops with P FN without DEF.", 34, 35},
      {"a saved variable", 5, 10,
       "`kept`: number\n\nSaved with the program, as the listing's comments show; no statement gives it a value.", 9,
       13},
  };
  for (const hover_case& k : cases)
    EXPECT_EQ(reply(text, at(5, "textDocument/hover", uri, k.line, k.character)),
              json({{"contents", {{"kind", "markdown"}, {"value", k.value}}},
                    {"range", range(k.line, k.from, k.line, k.to)}}))
        << k.what;
}

TEST(Variables, DefinitionReferencesAndHighlight) {
  const std::string text = "10 PRINT n\n20 LET n=1\n30 LET n=n+1\n";
  EXPECT_EQ(reply(text, at(5, "textDocument/definition", uri, 2, 9)), location(1, 7, 8));
  // A variable that is only read has no definition, so the result is null and not an error.
  EXPECT_EQ(reply("10 PRINT n\n", at(5, "textDocument/definition", uri, 0, 9)), json(nullptr));
  EXPECT_EQ(reply(text, at(5, "textDocument/references", uri, 0, 9, R"(,"context":{"includeDeclaration":true})")),
            json({location(0, 9, 10), location(1, 7, 8), location(2, 7, 8), location(2, 9, 10)}));
  EXPECT_EQ(reply(text, at(5, "textDocument/references", uri, 0, 9, R"(,"context":{"includeDeclaration":false})")),
            json({location(0, 9, 10), location(2, 7, 8), location(2, 9, 10)}));
  // Read 2, write 3.
  EXPECT_EQ(reply(text, at(5, "textDocument/documentHighlight", uri, 2, 7)),
            json::parse(R"([{"range":{"start":{"line":0,"character":9},"end":{"line":0,"character":10}},"kind":2},
                            {"range":{"start":{"line":1,"character":7},"end":{"line":1,"character":8}},"kind":3},
                            {"range":{"start":{"line":2,"character":7},"end":{"line":2,"character":8}},"kind":3},
                            {"range":{"start":{"line":2,"character":9},"end":{"line":2,"character":10}},"kind":2}])"));
  EXPECT_EQ(reply(text, at(5, "textDocument/documentHighlight", uri, 1, 4)), json(nullptr));
}

// The columns are those of the old text, also when a line has two edits: neither allows for the
// shift the other causes.
json edit(int line, int from, int to, std::string_view text) {
  return {{"range", range(line, from, line, to)}, {"newText", text}};
}

// The last argument is put behind the position inside the parameters, so it begins with a comma.
// The name goes in unescaped.
std::string rename_at(int line, int character, std::string_view name) {
  return at(5, "textDocument/rename", uri, line, character, R"(,"newName":")" + std::string(name) + "\"");
}

// Case and spaces do not count in a number's name, so "my score", "MyScore" and the comment's
// "myscore" are one variable, and a rename from any of its places must change all three.
TEST(Variables, RenameUnderTheSpectrumsNamingRules) {
  const std::string text = "10 LET my score=1: PRINT MyScore\n20 LET s$=\"a\": PRINT s$\n# myscore = 1\n";
  // The placeholder is the name as it is spelled under the cursor, with its space, not a
  // normalised form.
  EXPECT_EQ(reply(text, at(5, "textDocument/prepareRename", uri, 0, 9)),
            json({{"range", range(0, 7, 0, 15)}, {"placeholder", "my score"}}));
  // Asked from the second spelling, at 25 to 32, yet the edits begin with the first: the list
  // follows the text, not the cursor.
  EXPECT_EQ(reply(text, rename_at(0, 26, "total")),
            json({{"changes", {{uri, {edit(0, 7, 15, "total"), edit(0, 25, 32, "total"), edit(2, 2, 9, "total")}}}}}));
  // A keyword inside the new name is escaped in the lines, plain in the comment.
  EXPECT_EQ(
      reply(text, rename_at(0, 8, "my print")),
      json({{"changes",
             {{uri,
               {edit(0, 7, 15, "my \\{112}rint"), edit(0, 25, 32, "my \\{112}rint"), edit(2, 2, 9, "myprint")}}}}}));
  // Here the escape replaces the last letter, 111 being the code of o, where "my print" had its p,
  // 112, escaped. The comment's form is written without the space, as "goto".
  EXPECT_EQ(reply(text, rename_at(0, 8, "go to")),
            json({{"changes",
                   {{uri, {edit(0, 7, 15, "go t\\{111}"), edit(0, 25, 32, "go t\\{111}"), edit(2, 2, 9, "goto")}}}}}));
  // A string keeps its $, given or not.
  json renamed = json({{"changes", {{uri, {edit(1, 7, 9, "q$"), edit(1, 21, 23, "q$")}}}}});
  EXPECT_EQ(reply(text, rename_at(1, 7, "q$")), renamed);
  EXPECT_EQ(reply(text, rename_at(1, 7, "q")), renamed);
}

// name is the new name asked for, and refusal the message expected for it, which tells the user
// what stands in the way.
struct refusal_case {
  const char* what;
  const char* text;
  int line, character;
  const char* name;
  const char* refusal;
};

TEST(Variables, RenameRefusedWhereItWouldBreakTheProgram) {
  const refusal_case cases[] = {
      {"a number of that name", "10 LET a=1: LET b=2: PRINT a+b\n", 0, 7, "b", "there is a number b already"},
      {"a string array of the string's letter", "10 LET s$=\"x\": DIM t$(3)\n", 0, 7, "t$",
       "there is a string array t$() already"},
      {"a string's name is one letter", "10 LET s$=\"x\"\n", 0, 7, "name$", "the name of a string is one letter and $"},
      {"an array's too", "10 DIM a(3)\n", 0, 7, "ab", "the name of a numeric array is one letter"},
      {"a FOR's control variable's too", "10 FOR i=1 TO 2: NEXT i\n", 0, 7, "ix",
       "the name of a FOR control variable is one letter"},
      {"a number has no $", "10 LET n=1\n", 0, 7, "n$", "a number has no $ in its name: a string is another variable"},
      {"a name begins with a letter", "10 LET n=1\n", 0, 7, "2n", "a variable's name begins with a letter"},
      {"letters and digits", "10 LET n=1\n", 0, 7, "n_1", "a variable's name is letters and digits"},
      {"a line whose names behind its error are unknown", "10 LET n=1\n20 PRINT n+(\n", 0, 7, "m",
       "line 2 has an error, and the names behind it are not known: correct it first"},
      {"a line quorvane cannot convert", "10 LET n=1\n20 PRINT n: GO TO @x\n", 0, 7, "m",
       "line 2 has an error, and the names behind it are not known: correct it first"},
      {"a parameter that would take the program's variable of its name", "10 DEF FN f(x)=x+y\n", 0, 12, "y",
       "y would not name the same variable at every place: it would be taken apart or read as another variable of "
       "the program"},
  };
  // Asking for the error part makes an accepted rename fail with its edits shown. The code -32803
  // is the protocol's RequestFailed: the request was well formed but cannot be carried out.
  for (const refusal_case& k : cases)
    EXPECT_EQ(reply(k.text, rename_at(k.line, k.character, k.name), "error"),
              json({{"code", -32803}, {"message", k.refusal}}))
        << k.what;
}

}  // namespace
