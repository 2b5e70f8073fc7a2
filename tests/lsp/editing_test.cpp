// Rename and code actions: the edits they give, exactly, and the
// renumberer's warnings shown once its rewrite is applied.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "conversation.h"

using namespace lsp_test;
using nlohmann::json;

namespace {

// The requests and edits here must name the document that was opened. code_action and the
// didChange message of the last test spell the same address inside their own literals, so a change
// here has to be made there too.
const char* const uri = "file:///e.bas";

// The name goes into the JSON unescaped, so a name with a quote or a backslash would break the
// request. The added member starts with a comma because it follows the members already written for
// the position.
std::string rename_at(int line, int character, std::string_view name) {
  return at(5, "textDocument/rename", uri, line, character, R"(,"newName":")" + std::string(name) + "\"");
}

// Asks for the actions on a range, counted from 0. The context's diagnostics are empty, so nothing
// the client sends hints at which fixes to offer.
std::string code_action(int l0, int c0, int l1, int c1) {
  return request(5, "textDocument/codeAction",
                 R"({"textDocument":{"uri":"file:///e.bas"},"range":{"start":{"line":)" + std::to_string(l0) +
                     R"(,"character":)" + std::to_string(c0) + R"(},"end":{"line":)" + std::to_string(l1) +
                     R"(,"character":)" + std::to_string(c1) + R"(}},"context":{"diagnostics":[]}})");
}

// The reply to the request after opening text.
json reply(const std::string& text, const std::string& request_text) {
  // The text must be opened before the request that asks about it. Three messages are expected
  // back: one for the opening, one for the opened document and, last, the reply wanted.
  conversation c = converse(opening() + std::vector<std::string>{did_open(uri, text), request_text});
  EXPECT_EQ(c.replies.size(), 3u) << c.raw;
  // With another count the failure is already recorded, and a null comes back instead of an index
  // past the end. Callers can still write ["result"] on it, which gives null.
  return c.replies.size() == 3 ? json::parse(c.replies[2]) : json();
}

json edit(int l0, int c0, int l1, int c1, std::string_view text) {
  return {{"range", {{"start", {{"line", l0}, {"character", c0}}}, {"end", {{"line", l1}, {"character", c1}}}}},
          {"newText", text}};
}

json changes(json edits) { return {{"changes", {{uri, std::move(edits)}}}}; }

TEST(Rename, ALabelAndEveryReference) {
  const char* const text = "# quorvane -l\n@top: GO SUB @sub: GO TO @top\n@sub: RETURN\n";
  EXPECT_EQ(reply(text, rename_at(1, 26, "start"))["result"],
            changes({edit(1, 1, 1, 4, "start"), edit(1, 26, 1, 29, "start")}));
  // The position is inside @sub's definition. Both the placeholder and the range leave out the @,
  // so what the user types is the bare name.
  EXPECT_EQ(reply(text, at(5, "textDocument/prepareRename", uri, 2, 2))["result"],
            json::parse(
                R"({"placeholder":"sub","range":{"start":{"line":2,"character":1},"end":{"line":2,"character":4}}})"));
  // Each name is tried on @top and refused for its own reason: taken by another label, a character
  // outside the set, too short, or holding a keyword (in_loop begins with IN).
  struct {
    const char* name;
    const char* refusal;
  } refused[] = {
      {"sub", "@sub is a label already"},
      {"a:b", "a label is 1 to 16 letters, digits and _"},
      {"", "a label is 1 to 16 letters, digits and _"},
      {"in_loop", "@in_loop holds a keyword, and its references would not find it"},
  };
  for (const auto& k : refused)
    EXPECT_EQ(reply(text, rename_at(1, 2, k.name))["error"], json({{"code", -32803}, {"message", k.refusal}}))
        << k.name;
}

TEST(Rename, ALabelWhateverTheOrderAndTheLengths) {
  // Every edit's range is in the text before any edit: a jump in front of
  // the definition, a longer name or a shorter one changes none of them.
  const char* const forward = "# quorvane -l\nGO SUB @a\n@a: PRINT 1\n";
  const char* const both = "# quorvane -l\n@loop: GO SUB @sub: GO TO @loop\nGO TO @sub\n@sub: RETURN\n";
  struct {
    const char* what;
    const char* text;
    // Where the cursor is, on the definition or on a jump; the edits expected for a label are the
    // same from either.
    int line, character;
    const char* name;
    json edits;
  } cases[] = {
      {"a jump in front, a longer name, from the definition",
       forward,
       2,
       1,
       "zz",
       {edit(1, 8, 1, 9, "zz"), edit(2, 1, 2, 2, "zz")}},
      {"a jump in front, a longer name, from the jump",
       forward,
       1,
       8,
       "zz",
       {edit(1, 8, 1, 9, "zz"), edit(2, 1, 2, 2, "zz")}},
      {"two jumps in front, a much longer name",
       both,
       3,
       2,
       "subroutine",
       {edit(1, 15, 1, 18, "subroutine"), edit(2, 7, 2, 10, "subroutine"), edit(3, 1, 3, 4, "subroutine")}},
      {"two jumps in front, a shorter name",
       both,
       2,
       8,
       "s",
       {edit(1, 15, 1, 18, "s"), edit(2, 7, 2, 10, "s"), edit(3, 1, 3, 4, "s")}},
      {"a jump behind, a longer name", both, 1, 27, "again", {edit(1, 1, 1, 5, "again"), edit(1, 27, 1, 31, "again")}},
      {"a jump behind, a shorter name", both, 1, 1, "l", {edit(1, 1, 1, 5, "l"), edit(1, 27, 1, 31, "l")}},
  };
  for (const auto& k : cases)
    EXPECT_EQ(reply(k.text, rename_at(k.line, k.character, k.name))["result"], changes(k.edits)) << k.what;
}

TEST(Rename, ALineNumberWithItsTargets) {
  const char* const text = "10 GO TO 30\n20 GO SUB 30+x: RUN 30\n30 PRINT 30\n";
  // From a jump or from the line's own number; only constant targets move.
  json renamed = changes({edit(0, 0, 3, 0, "10 GO TO 300\n20 GO SUB 30+x: RUN 300\n300 PRINT 30\n")});
  EXPECT_EQ(reply(text, rename_at(0, 9, "300"))["result"], renamed);
  EXPECT_EQ(reply(text, rename_at(2, 1, "300"))["result"], renamed);
  EXPECT_EQ(reply(text, at(5, "textDocument/prepareRename", uri, 1, 20))["result"],
            json::parse(
                R"({"placeholder":"30","range":{"start":{"line":1,"character":20},"end":{"line":1,"character":22}}})"));
  // A number that names no line, and a keyword, cannot be renamed.
  EXPECT_EQ(reply(text, at(5, "textDocument/prepareRename", uri, 2, 10))["result"], nullptr);
  EXPECT_EQ(reply(text, at(5, "textDocument/prepareRename", uri, 0, 4))["result"], nullptr);
  EXPECT_EQ(reply(text, rename_at(0, 9, "15"))["error"],
            json({{"code", -32803}, {"message", "the first new number, 15, is not above line 20, which is kept"}}));
  EXPECT_EQ(reply(text, rename_at(0, 9, "x1"))["error"],
            json({{"code", -32803}, {"message", "a line number is 0 to 9999"}}));
}

// The titles of the actions offered, and the edit of the one named.
json action_named(const json& actions, std::string_view title) {
  for (const json& a : actions)
    if (a["title"] == title) return a;
  // A title that was not offered gives null, and ["edit"] on that is null as well, so the
  // comparison in the test fails with a readable message.
  return nullptr;
}

// The order of the reply is kept, so comparing the list also checks the order of the actions and
// that no others are offered.
std::vector<std::string> titles(const json& actions) {
  std::vector<std::string> t;
  for (const json& a : actions) t.push_back(a["title"]);
  return t;
}

TEST(CodeActions, TheCheckersFixes) {
  const char* const text = "10 LET PAPER=1: PRINT \"£\"\n20 GO TO 10\n";
  json actions = reply(text, code_action(0, 0, 0, 0))["result"];
  EXPECT_EQ(titles(actions), (std::vector<std::string>{"Write p\\{97}per to keep it a variable", "Write \\{96} for £",
                                                       "Convert to labels mode"}));
  // Code 97 is the letter a, so the variable still reads as paper, but the listing no longer
  // spells the keyword PAPER.
  EXPECT_EQ(action_named(actions, "Write p\\{97}per to keep it a variable"),
            json({{"title", "Write p\\{97}per to keep it a variable"},
                  {"kind", "quickfix"},
                  {"edit", changes({edit(0, 7, 0, 12, "p\\{97}per")})}}));
  // The pound sign counts as one character here, 23 to 24, although it takes two bytes in UTF-8.
  EXPECT_EQ(action_named(actions, "Write \\{96} for £")["edit"], changes({edit(0, 23, 0, 24, "\\{96}")}));
  // A labels-mode listing read with numbered lines gets the options line.
  actions = reply("@top: CLS\nGO TO @top\n", code_action(0, 0, 0, 0))["result"];
  // An empty range at the very start makes this an insertion; no text is replaced.
  EXPECT_EQ(action_named(actions, "Add the options line of labels mode")["edit"],
            changes({edit(0, 0, 0, 0, "# quorvane -l\n")}));
}

TEST(CodeActions, TheWholeEscapeOfABlockGraphic) {
  // The escape of the left half block ends in a space, which the fix writes.
  json actions = reply("10 PRINT \"\u258C\"\n", code_action(0, 0, 0, 0))["result"];
  EXPECT_EQ(action_named(actions, "Write \\:  for \u258C")["edit"], changes({edit(0, 10, 0, 11, "\\: ")}));
}

TEST(CodeActions, Renumbering) {
  const char* const text = "5 GO TO 7\n7 GO SUB 5*2\n8 RETURN\n";
  json actions = reply(text, code_action(1, 0, 2, 0))["result"];
  EXPECT_EQ(titles(actions),
            (std::vector<std::string>{"Renumber the program from 10 in steps of 10", "Renumber lines 7 to 8",
                                      "Move lines 7 to 8 up, before line 5", "Convert to labels mode"}));
  // The moved lines must fit below 5, so they become 2 and 4, and the jump to 7 follows to 2. The
  // computed target 5*2 is left as typed in each of these rewrites.
  EXPECT_EQ(action_named(actions, "Move lines 7 to 8 up, before line 5")["edit"],
            changes({edit(0, 0, 3, 0, "2 GO SUB 5*2\n4 RETURN\n5 GO TO 2\n")}));
  EXPECT_EQ(action_named(actions, "Renumber the program from 10 in steps of 10")["edit"],
            changes({edit(0, 0, 3, 0, "10 GO TO 20\n20 GO SUB 5*2\n30 RETURN\n")}));
  // The block keeps its first number and goes on in tens: 7, then 17. The jump to 7 therefore
  // needs no change.
  EXPECT_EQ(action_named(actions, "Renumber lines 7 to 8")["edit"],
            changes({edit(0, 0, 3, 0, "5 GO TO 7\n7 GO SUB 5*2\n17 RETURN\n")}));
  EXPECT_EQ(action_named(actions, "Convert to labels mode")["edit"],
            changes({edit(0, 0, 3, 0, "# quorvane -l -s 5 -i 1\nGO TO @l7\n@l7: GO SUB 5*2\nRETURN\n")}));
  // An options line is the renumberer's to rewrite: the other options stay.
  actions = reply("# quorvane -n game -a 8\n" + std::string(text), code_action(0, 0, 0, 0))["result"];
  EXPECT_EQ(
      action_named(actions, "Convert to labels mode")["edit"],
      changes({edit(0, 0, 4, 0, "# quorvane -l -s 5 -i 1 -n game -a @l8\nGO TO @l7\n@l7: GO SUB 5*2\n@l8: RETURN\n")}));
  actions = reply("# quorvane -l\nGO TO @l7\n@l7: GO SUB 5*2\nRETURN\n", code_action(0, 0, 0, 0))["result"];
  EXPECT_EQ(titles(actions), (std::vector<std::string>{"Give the lines their numbers (leave labels mode)"}));
  // The options line goes altogether, and the label becomes the number of its line: @l7 is the
  // second line, so GO TO @l7 turns into GO TO 12.
  EXPECT_EQ(actions[0]["edit"], changes({edit(0, 0, 4, 0, "10 GO TO 12\n12 GO SUB 5*2\n14 RETURN\n")}));
}

TEST(CodeActions, TheRenumberersWarningsShowOnceApplied) {
  // Renumbering from 10 in tens turns 5 into 10 and 7 into 20, which is exactly the text sent in
  // the change below. The code action has to be asked for first, so that the rewrite has been
  // offered when that text arrives.
  const char* const text = "5 GO TO 7\n7 GO SUB 5*2\n";
  std::string applied =
      R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///e.bas","version":2},"contentChanges":[{"text":"10 GO TO 20\n20 GO SUB 5*2\n"}]}})";
  conversation c =
      converse(opening() + std::vector<std::string>{did_open(uri, text), code_action(0, 0, 0, 0), applied});
  // The change is a notification and has no reply of its own; the fourth message is the
  // diagnostics published for the new text. ASSERT stops the test before index 3 is read if it is
  // absent.
  ASSERT_EQ(c.replies.size(), 4u);
  EXPECT_EQ(json::parse(c.replies[3])["params"]["diagnostics"],
            json::parse(R"([{"range":{"start":{"line":1,"character":10},"end":{"line":1,"character":13}},"severity":2,
                             "source":"quorvane-renumber",
                             "message":"the GO SUB target `5*2' is not a line number in digits; it is left as it is"}])"));
}

}  // namespace
