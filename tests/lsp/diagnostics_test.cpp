// Diagnostics on open and on every change, with exact ranges in the
// encoding agreed, in the mode the listing or the client chooses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "conversation.h"

using namespace lsp_test;

namespace {

// published, change and the didClose message below spell this URI out again; they have to stay the
// same, or the server is told about another document.
const char* const uri = "file:///game.bas";

// The version tells which state of the text the diagnostics belong to, so a publication for an
// older state fails the comparison even when its diagnostics are the same.
std::string published(int version, std::string_view diagnostics) {
  return canonical(
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":"file:///game.bas","version":)" +
      std::to_string(version) + R"(,"diagnostics":)" + std::string(diagnostics) + "}}");
}

std::string change(int version, std::string_view changes) {
  return R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///game.bas","version":)" +
         std::to_string(version) + R"(},"contentChanges":)" + std::string(changes) + "}}";
}

// Lines and columns count from 0 and the end is exclusive: in "20 LET PAPER=7" as the second line,
// PAPER is range(1, 7, 1, 12).
std::string range(int l0, int c0, int l1, int c1) {
  return R"({"start":{"line":)" + std::to_string(l0) + R"(,"character":)" + std::to_string(c0) + R"(},"end":{"line":)" +
         std::to_string(l1) + R"(,"character":)" + std::to_string(c1) + "}}";
}

// A diagnostic as the server publishes it, with the code of the message.
std::string diagnostic(const std::string& r, int severity, std::string_view source, std::string_view message,
                       std::string_view code) {
  // The range comes as text and is parsed so that it nests as an object instead of a quoted
  // string. Severity 1 is an error and 2 a warning. Building the object with the library also
  // escapes the quotes and backslashes that the messages hold.
  nlohmann::json d = {{"range", nlohmann::json::parse(r)},
                      {"severity", severity},
                      {"source", source},
                      {"message", message},
                      {"code", code}};
  return d.dump();
}

const char* const pound =
    "the UTF-8 character £ (U+00A3) is stored as its 2 separate bytes; the Spectrum's £ is its code 96: write \\{96}";
const char* const emoji =
    "the UTF-8 character 😀 (U+1F600) is stored as its 4 separate bytes, which the Spectrum shows as other characters";
const char* const euro =
    "the UTF-8 character \u20ac (U+20AC) is stored as its 3 separate bytes, which the Spectrum shows as other "
    "characters";
// The code 97 is the letter a, so the escape spells the same name while keeping the keyword from
// being recognised.
const char* const paper =
    "expected a variable, found \"PAPER\"; a variable named like the keyword PAPER becomes the keyword in a listing: "
    "write it p\\{97}per to keep it a variable";

// A notification the server takes no action on.
const char* const set_trace = R"({"jsonrpc":"2.0","method":"$/setTrace","params":{"value":"off"}})";

// A REM with a £ and an emoji, and a line with an error after them.
const char* const listing = "10 REM £ 😀\n20 LET PAPER=7\n";

// The £ is one unit in UTF-16 and two bytes in UTF-8; the emoji is two units and four bytes. In
// the listing the £ begins at column 7 in both, so the emoji, one blank further on, runs from 9 to
// 11 or from 10 to 14.
struct encoding_case {
  const char* what;
  const char* capabilities;
  int pound_at, emoji_at, emoji_end;  // the columns in the encoding
};

TEST(Diagnostics, OpenAndChangesInEitherEncoding) {
  const encoding_case cases[] = {
      {"UTF-16", "{}", 7, 9, 11},
      {"UTF-8", R"({"general":{"positionEncodings":["utf-8"]}})", 7, 10, 14},
  };
  for (const encoding_case& k : cases) {
    // The end of the £ is worked out from where the emoji begins, less the blank between them: 7 +
    // 1 + (9 - 7 - 2) = 8 in UTF-16 and 7 + 1 + (10 - 7 - 2) = 9 in UTF-8.
    std::string pound_range = range(0, k.pound_at, 0, k.pound_at + 1 + (k.emoji_at - k.pound_at - 2));
    std::string emoji_range = range(0, k.emoji_at, 0, k.emoji_end);
    std::string warnings = diagnostic(pound_range, 2, "quorvane-check", pound, "utf8_character") + "," +
                           diagnostic(emoji_range, 2, "quorvane-check", emoji, "utf8_character");
    conversation c =
        converse(opening(k.capabilities, R"({"warnJumps":true})") +
                 std::vector<std::string>{
                     did_open(uri, listing),
                     // A line put in right behind the emoji: its end in the encoding.
                     change(2, R"([{"range":)" + range(0, k.emoji_end, 0, k.emoji_end) + R"(,"text":"\n15 GO TO 5"}])"),
                     // (Changes that follow one another at once are analysed
                     // as one: a message between them has each analysed.)
                     set_trace,
                     // "LET PAPER" replaced, then the whole text.
                     change(3, R"([{"range":)" + range(2, 3, 2, 12) + R"(,"text":"RUN 15"}])"),
                     set_trace,
                     change(4, R"([{"text":"10 CLS\n"}])"),
                 });
    // One reply to initialize and one publication for each of the four states of the text;
    // set_trace adds none. The count is asserted because the lines below index into the replies.
    ASSERT_EQ(c.replies.size(), 5u) << k.what << c.raw;
    EXPECT_EQ(c.replies[1],
              published(1, "[" + warnings + "," +
                               diagnostic(range(1, 7, 1, 12), 1, "quorvane-check", paper, "keyword_as_variable") + "]"))
        << k.what;
    EXPECT_EQ(
        c.replies[2],
        published(2,
                  "[" + warnings + "," +
                      diagnostic(range(1, 9, 1, 10), 2, "quorvane-check",
                                 "GO TO 5: there is no line 5 in the program; the jump lands on line 10, the next one",
                                 "jump_to_missing_line") +
                      "," + diagnostic(range(2, 7, 2, 12), 1, "quorvane-check", paper, "keyword_as_variable") + "]"))
        << k.what;
    // With PAPER gone its error goes too, while the other three diagnostics are published again:
    // each publication is the full list, not a difference.
    EXPECT_EQ(
        c.replies[3],
        published(3,
                  "[" + warnings + "," +
                      diagnostic(range(1, 9, 1, 10), 2, "quorvane-check",
                                 "GO TO 5: there is no line 5 in the program; the jump lands on line 10, the next one",
                                 "jump_to_missing_line") +
                      "]"))
        << k.what;
    EXPECT_EQ(c.replies[4], published(4, "[]")) << k.what;
  }
}

// The first edit gives "10 GO TO 7" and the second shortens the line number in front of it to "5".
// The 7 is then at column 8; at 9 the second edit would be missing. Both edits come in one
// notification, so there is one publication for them.
TEST(Diagnostics, SeveralChangesInOneNotificationApplyInTurn) {
  conversation c = converse(opening("{}", R"({"warnJumps":true})") +
                            std::vector<std::string>{
                                did_open(uri, "10 CLS\n"),
                                change(2, R"([{"range":)" + range(0, 3, 0, 6) + R"(,"text":"GO TO 7"},
                                                         {"range":)" +
                                              range(0, 0, 0, 2) + R"(,"text":"5"}])"),
                            });
  ASSERT_EQ(c.replies.size(), 3u);
  EXPECT_EQ(c.replies[2],
            published(2, "[" +
                             diagnostic(range(0, 8, 0, 9), 2, "quorvane-check",
                                        "GO TO 7: there is no line 7 in the program, nor any line after it",
                                        "jump_to_missing_line") +
                             "]"));
}

TEST(Diagnostics, RangedEditsEachOnTheTextTheOneBeforeLeft) {
  // The first edit puts a line in front, so that the second and the third
  // find their line one further down than it was opened; the second's
  // columns stand behind a €, where the encodings differ.
  struct {
    const char* what;
    const char* capabilities;
    // In the opened line the € begins at column 10. It takes one UTF-16 unit or three bytes, so it
    // ends at 11 or 13; the 1 stands two columns further on, behind the quote and the semicolon,
    // and the 25 put in with it nine columns after that.
    int one, euro_end, target;  // columns: the 1 behind the €, the €'s end, GO TO's 25
  } cases[] = {{"UTF-16", "{}", 13, 11, 22}, {"UTF-8", R"({"general":{"positionEncodings":["utf-8"]}})", 15, 13, 24}};
  for (const auto& k : cases) {
    conversation c =
        converse(opening(k.capabilities, R"({"warnJumps":true})") + std::vector<std::string>{
                                                                        did_open(uri, "10 PRINT \"\u20ac\";1\n"),
                                                                        change(2, R"([{"range":)" + range(0, 0, 0, 0) +
                                                                                      R"(,"text":"5 GO TO 7\n"},
                          {"range":)" + range(1, k.one, 1, k.one + 1) + R"(,"text":"1: GO TO 25"},
                          {"range":)" + range(1, 0, 1, 2) + R"(,"text":"20"}])"),
                                                                    });
    ASSERT_EQ(c.replies.size(), 3u) << k.what << c.raw;
    EXPECT_EQ(
        c.replies[2],
        published(2, "[" +
                         diagnostic(range(0, 8, 0, 9), 2, "quorvane-check",
                                    "GO TO 7: there is no line 7 in the program; the jump lands on line 20, "
                                    "the next one",
                                    "jump_to_missing_line") +
                         "," + diagnostic(range(1, 10, 1, k.euro_end), 2, "quorvane-check", euro, "utf8_character") +
                         "," +
                         diagnostic(range(1, k.target, 1, k.target + 2), 2, "quorvane-check",
                                    "GO TO 25: there is no line 25 in the program, nor any line after it",
                                    "jump_to_missing_line") +
                         "]"))
        << k.what;
  }
}

// With no line feed to stop at, a range has to end at the end of the text, as with "5 CLS", which
// ends at column 5. In the last two cases the € shifts what follows it: PAPER begins at 18 in
// UTF-16 units and at 20 in bytes.
TEST(Diagnostics, OnTheLastLineWithoutALineEnd) {
  struct {
    const char* what;
    const char* capabilities;
    const char* text;
    std::string diagnostics;
  } cases[] = {
      {"the checker's", "{}", "10 CLS\n20 LET PAPER=7",
       diagnostic(range(1, 7, 1, 12), 1, "quorvane-check", paper, "keyword_as_variable")},
      {"quorvane's own, to the end of the text", "{}", "10 CLS\n5 CLS",
       diagnostic(range(1, 0, 1, 5), 1, "quorvane", "line no. not greater than previous one",
                  "line_number_not_ascending")},
      {"behind a €, UTF-16", "{}", "10 CLS\n20 PRINT \"\u20ac\": LET PAPER=7",
       diagnostic(range(1, 10, 1, 11), 2, "quorvane-check", euro, "utf8_character") + "," +
           diagnostic(range(1, 18, 1, 23), 1, "quorvane-check", paper, "keyword_as_variable")},
      {"behind a €, UTF-8", R"({"general":{"positionEncodings":["utf-8"]}})",
       "10 CLS\n20 PRINT \"\u20ac\": LET PAPER=7",
       diagnostic(range(1, 10, 1, 13), 2, "quorvane-check", euro, "utf8_character") + "," +
           diagnostic(range(1, 20, 1, 25), 1, "quorvane-check", paper, "keyword_as_variable")},
  };
  for (const auto& k : cases) {
    conversation c = converse(opening(k.capabilities) + std::vector<std::string>{did_open(uri, k.text)});
    ASSERT_EQ(c.replies.size(), 2u) << k.what << c.raw;
    EXPECT_EQ(c.replies[1], published(1, "[" + k.diagnostics + "]")) << k.what;
  }
}

// The range covers all 11 columns of the line, not just its number. The backslash further on in
// the same line brings no second diagnostic.
TEST(Diagnostics, QuorvanesOwnErrorsCoverTheirLine) {
  conversation c = converse(opening() + std::vector<std::string>{did_open(uri, "10 CLS\n5 PRINT \\ x\n20 PRINT 1\n")});
  ASSERT_EQ(c.replies.size(), 2u);
  EXPECT_EQ(c.replies[1],
            published(1, "[" +
                             diagnostic(range(1, 0, 1, 11), 1, "quorvane", "line no. not greater than previous one",
                                        "line_number_not_ascending") +
                             "]"));
}

// The diagnostics here are JSON written by hand; their line breaks and indentation lie between the
// tokens, and published drops them.
struct mode_case {
  const char* what;
  const char* options;  // initializationOptions
  const char* text;
  const char* diagnostics;
};

// An options line decides the labels mode even by leaving -l out: "# quorvane -n game -a 10" is
// numbered although the client asks for labels. The machine is different: a line without -m leaves
// the client's 128 in force.
TEST(Diagnostics, TheModeComesFromTheOptionsLineElseTheClient) {
  const char* const labelled = "@top: CLS\nGO TO @top\n";
  const char* const numbered_errors =
      R"([{"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":9}},"severity":1,"source":"quorvane",
           "message":"missing line number, and no line of the listing has one: for a listing in labels mode, check it with -l",
           "code":"no_line_numbers"}])";
  // The delimiter j is needed because the message has a closing parenthesis right before its
  // quote, which would end a plain raw string there. Columns 8 to 11 are the string "a" behind
  // PLAY, not the word itself.
  const char* const play_error =
      R"j([{"range":{"start":{"line":1,"character":8},"end":{"line":1,"character":11}},"severity":1,"source":"quorvane-check",
          "message":"a statement cannot start with the user-defined graphic U (PLAY is a keyword of the 128K only: check with -m 128)",
          "code":"syntax_error"}])j";
  // Whether -l counts depends on what stands before it. In "-o -l" it is the argument of -o, so
  // the listing is numbered; in "-n -a -l" the name is "-a" and -l is a switch again. Client
  // values of the wrong kind, such as "yes" for labels or 64 for the machine, leave the defaults
  // in place.
  const mode_case cases[] = {
      {"numbered by default", "null", labelled, numbered_errors},
      {"labels by the client", R"({"labels":true})", labelled, "[]"},
      {"labels by the client, in its section", R"({"quorvane":{"labels":true,"start":100,"step":10}})", labelled, "[]"},
      {"labels by the options line", "null", "# quorvane -l -s 100 -i 10\n@top: CLS\nGO TO @top\n", "[]"},
      {"the options line over the client", R"({"labels":true})", "# quorvane -n game -a 10\n@top: CLS\n",
       R"([{"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":9}},"severity":1,"source":"quorvane",
           "message":"missing line number, and no line of the listing has one: for a listing in labels mode, check it with -l",
           "code":"no_line_numbers"}])"},
      {"an options line's -l that is -o's argument", "null", "# quorvane -o -l -a 20\n@top: CLS\n",
       R"([{"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":9}},"severity":1,"source":"quorvane",
           "message":"missing line number, and no line of the listing has one: for a listing in labels mode, check it with -l",
           "code":"no_line_numbers"}])"},
      {"an options line's -l behind -n's argument -a", "null", "# quorvane -n -a -l\n@top: CLS\nGO TO @top\n", "[]"},
      {"48K by default", "null", "# quorvane\n10 PLAY \"a\"\n", play_error},
      {"128K by the options line", "null", "# quorvane -m 128\n10 PLAY \"a\"\n", "[]"},
      {"128K behind a name with an apostrophe", "null", "# quorvane -n 'it'\\''s' -m 128\n10 PLAY \"a\"\n", "[]"},
      {"128K by the client", R"({"machine":128})", "# quorvane\n10 PLAY \"a\"\n", "[]"},
      {"values of the wrong kind left out", R"({"labels":"yes","machine":64})", "# quorvane\n10 PLAY \"a\"\n",
       play_error},
  };
  for (const mode_case& k : cases) {
    conversation c = converse(opening("{}", k.options) + std::vector<std::string>{did_open(uri, k.text)});
    ASSERT_EQ(c.replies.size(), 2u) << k.what;
    EXPECT_EQ(c.replies[1], published(1, k.diagnostics)) << k.what;
  }
}

// This client says it can be asked for settings, so the server sends a request of its own. The
// answer is written in advance and relies on the server numbering its requests from 1. Its result
// is an array because the request lists items, here one.
TEST(Diagnostics, SettingsAskedForAndPushed) {
  const char* const caps = R"({"workspace":{"configuration":true}})";
  conversation c = converse(
      opening(caps) +
      std::vector<std::string>{
          did_open(uri, "@top: CLS\n"), R"({"jsonrpc":"2.0","id":1,"result":[{"labels":true}]})",
          R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":{"quorvane":{"labels":false}}}})",
          R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":null}})"});
  // Initialize's reply, the request for settings, three publications and a second request. The
  // last request is left unanswered, so nothing is published after it.
  ASSERT_EQ(c.replies.size(), 6u) << c.raw;
  EXPECT_EQ(
      c.replies[1],
      R"({"id":1,"jsonrpc":"2.0","method":"workspace/configuration","params":{"items":[{"section":"quorvane"}]}})");
  const char* const missing =
      R"([{"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":9}},"severity":1,"source":"quorvane",
           "message":"missing line number, and no line of the listing has one: for a listing in labels mode, check it with -l",
           "code":"no_line_numbers"}])";
  // The server does not wait for the settings: it publishes with the defaults first and again when
  // the answer changes the mode. The version stays 1 throughout, since the text is the same.
  EXPECT_EQ(c.replies[2], published(1, missing));
  EXPECT_EQ(c.replies[3], published(1, "[]"));     // the answer: labels mode
  EXPECT_EQ(c.replies[4], published(1, missing));  // pushed: numbered again
  // Settings that only say they changed are asked for.
  EXPECT_EQ(
      c.replies[5],
      R"({"id":2,"jsonrpc":"2.0","method":"workspace/configuration","params":{"items":[{"section":"quorvane"}]}})");
}

// Closing publishes an empty list, which makes the client drop what it shows. That message carries
// no version, so published cannot build it. The hover request afterwards shows that the document
// itself is gone: it is refused instead of answered from the old text.
TEST(Diagnostics, CloseClearsThem) {
  conversation c = converse(
      opening() +
      std::vector<std::string>{
          did_open(uri, "10 GO TO 5\n"),
          R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"file:///game.bas"}}})",
          at(3, "textDocument/hover", uri, 0, 4)});
  ASSERT_EQ(c.replies.size(), 4u);
  EXPECT_EQ(
      c.replies[2],
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[],"uri":"file:///game.bas"}})");
  EXPECT_EQ(c.replies[3],
            R"({"error":{"code":-32602,"message":"no open document file:///game.bas"},"id":3,"jsonrpc":"2.0"})");
}

}  // namespace

// The warnings beyond the syntax, with their codes, turned on and off by
// the client's "warnings" under their -W names.
TEST(Diagnostics, WarningsBeyondTheSyntaxWithTheirCodes) {
  // Columns in the first line: the 10 behind INK is at 7 to 9 and the subscript 5 at 29. Each
  // constant below holds the diagnostic for one warning, so that the cases can combine them.
  const char* const text = "10 INK 10: DIM a(3): PRINT a(5)\n20 RETURN\n";
  const std::string colour =
      diagnostic(range(0, 7, 0, 9), 2, "quorvane-check",
                 "INK 10 stops the program with K Invalid colour: INK takes 0 to 9", "colour_out_of_range");
  const std::string subscript = diagnostic(
      range(0, 29, 0, 30), 2, "quorvane-check",
      "the subscript 5 is outside DIM a(3): the program stops here with 3 Subscript wrong", "subscript_out_of_range");
  const std::string ret = diagnostic(range(1, 3, 1, 9), 2, "quorvane-check",
                                     "RETURN in a program without GO SUB: run, it stops with 7 RETURN without GO SUB",
                                     "return_without_go_sub");
  // The warning about RETURN is off until the client turns it on, the other two are on until
  // turned off. A warning the client does not name keeps its default, as the subscript's does in
  // the second case. The 1 given for "return" in the third is a number, not true, so it changes
  // nothing.
  struct {
    const char* what;
    const char* options;
    std::string diagnostics;
  } cases[] = {
      {"by default", "null", "[" + colour + "," + subscript + "]"},
      {"one on, one off", R"({"warnings":{"return":true,"colour":false}})", "[" + subscript + "," + ret + "]"},
      {"names unknown and values not true or false left out", R"({"warnings":{"loops":true,"return":1}})",
       "[" + colour + "," + subscript + "]"},
  };
  for (const auto& k : cases) {
    conversation c = converse(opening("{}", k.options) + std::vector<std::string>{did_open(uri, text)});
    ASSERT_EQ(c.replies.size(), 2u) << k.what << c.raw;
    EXPECT_EQ(c.replies[1], published(1, k.diagnostics)) << k.what;
  }
}
