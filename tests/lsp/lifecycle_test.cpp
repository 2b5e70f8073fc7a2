// The life of a conversation: initialize with the capabilities, the
// position encoding agreed, shutdown and exit with their exit statuses.
#include <gtest/gtest.h>

#include "conversation.h"
#include "support/process.h"

using namespace lsp_test;

namespace {

#ifdef QUORVANE_LSP_RUNS
// Both values are spliced unquoted into the expected capabilities, so each must stay a complete
// JSON array; a build without the run command still announces executeCommandProvider, with an
// empty list.
const std::string run_commands = R"(["quorvane.run"])";
#else
const std::string run_commands = "[]";
#endif

// The whole reply to initialize, of which only the encoding and the command list vary. It is
// compared in full, so a capability added to or dropped from the server fails these tests until it
// is changed here too. The order of tokenTypes matters beyond this file: the semantic token data
// sends indexes into it, keyword 0 up to comment 5, with escapes sent as regexp and labels as
// function. In the protocol, change 2 means incremental edits.
std::string initialize_reply(std::string_view encoding) {
  return canonical(R"({"jsonrpc":"2.0","id":0,"result":{
    "capabilities":{
      "positionEncoding":")" +
                   std::string(encoding) + R"(",
      "textDocumentSync":{"openClose":true,"change":2},
      "hoverProvider":true,"definitionProvider":true,"referencesProvider":true,"documentSymbolProvider":true,
      "completionProvider":{"triggerCharacters":["@"," "]},
      "semanticTokensProvider":{"full":true,"legend":{
        "tokenTypes":["keyword","number","string","regexp","function","comment"],
        "tokenModifiers":["declaration"]}},
      "renameProvider":{"prepareProvider":true},
      "codeActionProvider":{"codeActionKinds":["quickfix","refactor.rewrite"]},
      "documentHighlightProvider":true,
      "signatureHelpProvider":{"triggerCharacters":[" ",","]},
      "foldingRangeProvider":true,"workspaceSymbolProvider":true,"inlayHintProvider":true,
      "codeLensProvider":{"resolveProvider":false},"executeCommandProvider":{"commands":)" +
                   run_commands + R"(},
      "documentFormattingProvider":true,"documentRangeFormattingProvider":true},
    "serverInfo":{"name":"quorvane-lsp","version":"1.1"}}})");
}

// The shortest well-behaved conversation: two replies, status 0 and nothing on the error stream.
// Its client names no encoding, so the reply says utf-16, the protocol's default.
TEST(Lifecycle, InitializeShutdownExit) {
  conversation c = converse(opening() + closing());
  // An assertion, not an expectation, since the lines below index the replies.
  ASSERT_EQ(c.replies.size(), 2u) << c.raw;
  EXPECT_EQ(c.replies[0], initialize_reply("utf-16"));
  EXPECT_EQ(c.replies[1], R"({"id":99,"jsonrpc":"2.0","result":null})");
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.err, "");
  // The framing of what is written: the header, CR LF twice, the body.
  EXPECT_TRUE(c.raw.starts_with("Content-Length: " + std::to_string(c.replies[0].size()) + "\r\n\r\n{"));
}

// The client's list is walked in its own order and the first known entry wins: in utf-32, utf-16,
// utf-8 the first is passed over and utf-16 is taken, though utf-8 is known too. A list with no
// known entry, or a value that is no list, falls back to utf-16.
TEST(Lifecycle, EncodingIsTheClientsFirstOfThoseTheServerKnows) {
  struct {
    const char* capabilities;
    const char* chosen;
  } cases[] = {
      {R"({"general":{"positionEncodings":["utf-8","utf-16"]}})", "utf-8"},
      {R"({"general":{"positionEncodings":["utf-32","utf-16","utf-8"]}})", "utf-16"},
      {R"({"general":{"positionEncodings":["utf-32"]}})", "utf-16"},
      {R"({"general":{"positionEncodings":"utf-8"}})", "utf-16"},
  };
  for (const auto& k : cases) {
    conversation c = converse(opening(k.capabilities) + closing());
    ASSERT_FALSE(c.replies.empty());
    EXPECT_EQ(c.replies[0], initialize_reply(k.chosen)) << k.capabilities;
  }
}

// Status 0 needs both steps in order, shutdown and then exit; each way of ending here lacks one of
// them and gives 1.
TEST(Lifecycle, ExitStatus) {
  // exit without shutdown, and the input ending without exit, are 1.
  EXPECT_EQ(converse(opening() + std::vector<std::string>{R"({"jsonrpc":"2.0","method":"exit"})"}).status, 1);
  EXPECT_EQ(converse(opening()).status, 1);
  // No message at all: the input ends before initialize, which counts as ending without exit.
  EXPECT_EQ(converse({}).status, 1);
  // The input ending after shutdown but before exit is 1 too: only exit
  // ends the conversation well.  The shutdown is answered all the same.
  conversation ended = converse(opening() + std::vector<std::string>{request(99, "shutdown", "null")});
  EXPECT_EQ(ended.status, 1);
  ASSERT_EQ(ended.replies.size(), 2u) << ended.raw;
  EXPECT_EQ(ended.replies[1], R"({"id":99,"jsonrpc":"2.0","result":null})");
  EXPECT_EQ(ended.err, "");
  // exit is obeyed before initialize as well; nothing after it is read.
  conversation c = converse({R"({"jsonrpc":"2.0","method":"exit"})", request(1, "shutdown", "null")});
  EXPECT_EQ(c.status, 1);
  // The shutdown behind exit would have been answered, if only with an error, so an empty list
  // proves it was not read.
  EXPECT_TRUE(c.replies.empty());
}

// Each request out of turn gets an error under its own id and the conversation goes on. Replies
// come in the order of the requests, so index 1 is the ordinary answer to initialize from
// opening(), left unchecked here. The refused second shutdown does not spoil the status, which
// stays 0. In the protocol, -32002 is "server not initialized" and -32600 "invalid request".
TEST(Lifecycle, RequestsOutOfTurn) {
  conversation c =
      converse(std::vector<std::string>{request(1, "textDocument/hover", "{}")} + opening() +
               std::vector<std::string>{request(2, "initialize", R"({"capabilities":{}})"),
                                        request(3, "shutdown", "null"), request(4, "shutdown", "null"),
                                        R"({"jsonrpc":"2.0","method":"exit"})", request(5, "shutdown", "null")});
  ASSERT_EQ(c.replies.size(), 5u) << c.raw;
  EXPECT_EQ(c.replies[0], R"({"error":{"code":-32002,"message":"initialize comes first"},"id":1,"jsonrpc":"2.0"})");
  EXPECT_EQ(c.replies[2], R"({"error":{"code":-32600,"message":"initialize came already"},"id":2,"jsonrpc":"2.0"})");
  EXPECT_EQ(c.replies[3], R"({"id":3,"jsonrpc":"2.0","result":null})");
  EXPECT_EQ(c.replies[4], R"({"error":{"code":-32600,"message":"the server is shut down"},"id":4,"jsonrpc":"2.0"})");
  EXPECT_EQ(c.status, 0);  // and request 5, behind exit, was never read
}

// Runs the built program itself, so the options, the exit statuses and the two output streams are
// checked as a client would meet them.
TEST(Lifecycle, CommandLine) {
  test::result r = test::run_program(QUORVANE_LSP_BIN, {"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "quorvane-lsp 1.1\n");
  r = test::run_program(QUORVANE_LSP_BIN, {"--bogus"});
  // A wrong option is status 2, apart from the 1 of a conversation that ended badly. Only the
  // start of the error text is compared, so the usage may grow behind it.
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with(
      "quorvane-lsp: unknown option --bogus; quorvane-lsp --help shows the usage\nusage: quorvane-lsp [--stdio]\n"))
      << r.err;
  // --stdio, which clients pass, is the one way it talks anyway.
  r = test::run_program(QUORVANE_LSP_BIN, {"--stdio"},
                        framed(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})") +
                            framed(R"({"jsonrpc":"2.0","id":1,"method":"shutdown"})") +
                            framed(R"({"jsonrpc":"2.0","method":"exit"})"));
  EXPECT_EQ(r.status, 0);
  // The output holds the framing headers and the initialize reply as well, so the shutdown reply
  // is searched for rather than compared with the whole.
  EXPECT_NE(r.out.find(R"({"id":1,"jsonrpc":"2.0","result":null})"), std::string::npos);
}

}  // namespace
