// Bad input never stops the server: each is answered as the protocol
// says, and a request behind it is still answered.
#include <gtest/gtest.h>

#include "conversation.h"

using namespace lsp_test;

namespace {

// Sent behind each bad input. The cursor, at character 4 of "10 CLS", is inside the keyword at 3
// to 6, so this request has an answer only if the server has found the start of a message again
// and still holds the document.
const std::string hover_after =
    R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///a.bas"},"position":{"line":0,"character":4}}})";
// canonical brings this spaced literal to the form the replies are compared in. The refusals in
// bad_inputs are compared as they stand, so they must be written without spaces and with their
// keys in alphabetical order.
const std::string hover_reply = canonical(R"({"jsonrpc":"2.0","id":7,"result":{
  "contents":{"kind":"markdown","value":"`CLS`\n\nClears the screen in the current PAPER colour."},
  "range":{"start":{"line":0,"character":3},"end":{"line":0,"character":6}}}})");

// The conversation up to an open document, as framed input.
std::string opened() {
  // Each message gets its own header and the result is one string of bytes, so that a test can put
  // input behind it that is not framed at all.
  std::string s;
  for (const std::string& m : opening()) s += framed(m);
  return s + framed(did_open("file:///a.bas", "10 CLS\n"));
}

// One input and the single answer it must get. The input holds its own header because several
// cases break just that part.
struct bad_input {
  const char* what;
  std::string input;  // framed already
  std::string reply;  // "" for a message that gets none
};

// The cases go from the outside in: broken headers, then bodies that are no request, then requests
// and notifications whose contents are wrong. All of them run behind opened(), so a.bas is open
// and b.bas is not.
std::vector<bad_input> bad_inputs() {
  // The codes are JSON-RPC's: -32700 for what cannot be read as a message, -32600 for JSON that is
  // no request, -32601 for an unknown method, -32602 for wrong parameters. The id is null where
  // none could be taken from the input, and the sender's own where it could, as the 3 of the
  // request without a method. A message without an id is a notification and gets no answer, even
  // when it fails.
  return {
      {"not JSON", framed("{\"jsonrpc\":"),
       R"({"error":{"code":-32700,"message":"the message is no JSON"},"id":null,"jsonrpc":"2.0"})"},
      {"no Content-Length",
       "Content-Type: application/json\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"shutdown\"}",
       R"({"error":{"code":-32700,"message":"a message without Content-Length"},"id":null,"jsonrpc":"2.0"})"},
      {"Content-Length no number", "Content-Length: twelve\r\n\r\n{}",
       R"({"error":{"code":-32700,"message":"a Content-Length that is no number"},"id":null,"jsonrpc":"2.0"})"},
      // A negative length once asked for a body of 2^64 - 32 bytes.
      {"Content-Length negative", "Content-Length: -32\r\n\r\n{}",
       R"({"error":{"code":-32700,"message":"a Content-Length that is no number"},"id":null,"jsonrpc":"2.0"})"},
      {"no header at all", "{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"shutdown\"}\r\n",
       R"({"error":{"code":-32700,"message":"a header line that is no \"Name: value\""},"id":null,"jsonrpc":"2.0"})"},
      {"not an object", framed("[1,2]"),
       R"({"error":{"code":-32600,"message":"a message is a JSON object"},"id":null,"jsonrpc":"2.0"})"},
      {"no method", framed(R"({"jsonrpc":"2.0","id":3})"),
       R"({"error":{"code":-32600,"message":"a request needs a method"},"id":3,"jsonrpc":"2.0"})"},
      {"id of an object", framed(R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})"),
       R"({"error":{"code":-32600,"message":"a method is a string, an id a number or a string"},"id":null,"jsonrpc":"2.0"})"},
      {"unknown method", framed(R"({"jsonrpc":"2.0","id":"x","method":"textDocument/colour"})"),
       R"({"error":{"code":-32601,"message":"unknown method textDocument/colour"},"id":"x","jsonrpc":"2.0"})"},
      {"unknown notification", framed(R"({"jsonrpc":"2.0","method":"$/setTrace","params":{}})"), ""},
      {"document never opened", framed(at(3, "textDocument/hover", "file:///b.bas", 0, 0)),
       R"({"error":{"code":-32602,"message":"no open document file:///b.bas"},"id":3,"jsonrpc":"2.0"})"},
      {"no position", framed(request(3, "textDocument/definition", R"({"textDocument":{"uri":"file:///a.bas"}})")),
       R"({"error":{"code":-32602,"message":"position missing"},"id":3,"jsonrpc":"2.0"})"},
      {"position of strings",
       framed(request(3, "textDocument/hover",
                      R"({"textDocument":{"uri":"file:///a.bas"},"position":{"line":"0","character":"4"}})")),
       R"({"error":{"code":-32602,"message":"a position needs a line and a character"},"id":3,"jsonrpc":"2.0"})"},
      {"params of a number", framed(request(3, "textDocument/references", "12")),
       R"({"error":{"code":-32602,"message":"textDocument.uri missing"},"id":3,"jsonrpc":"2.0"})"},
      {"change to a closed document",
       framed(
           R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///b.bas","version":2},"contentChanges":[{"text":"x"}]}})"),
       ""},
      {"change without text",
       framed(
           R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///a.bas","version":2},"contentChanges":[{"range":{}}]}})"),
       ""},
      {"a response to nothing", framed(R"({"jsonrpc":"2.0","id":55,"result":[{"labels":true}]})"), ""},
  };
}

// Each case runs in a conversation of its own, so what one input does to the server cannot reach
// the next case.
TEST(Robustness, EachBadInputIsAnsweredAndTheServerGoesOn) {
  for (const bad_input& b : bad_inputs()) {
    conversation c = converse_raw(opened() + b.input + framed(hover_after));
    // The first two replies belong to opened() and are the same for each case. What remains is the
    // answer to the bad input, if it gets one, and the hover.
    std::vector<std::string> after(c.replies.begin() + 2, c.replies.end());  // behind initialize and the diagnostics
    std::vector<std::string> expected;
    // A case with no reply adds nothing here, so a server that answers a notification makes the
    // list one longer and fails the comparison.
    if (!b.reply.empty()) expected.push_back(b.reply);
    expected.push_back(hover_reply);
    // Comparing whole lists checks the number and the order of the answers too. The bytes left
    // over from a broken message must not bring a second error, nor may the shutdown inside some
    // of them be carried out.
    EXPECT_EQ(after, expected) << b.what;
    EXPECT_EQ(c.status, 1) << b.what;  // the input ended without exit
  }
}

TEST(Robustness, AHugeLineIsReportedAndTheRestStillChecked) {
  std::string text = "10 CLS\n20 PRINT \"" + std::string(100000, 'x') + "\"\n";
  // Cutting at the last header removes the didOpen of the small text and keeps the opening
  // messages, so a.bas is opened just once, with the huge line in it.
  conversation c = converse_raw(opened().substr(0, opened().rfind("Content-Length")) +
                                framed(did_open("file:///a.bas", text)) + framed(hover_after));
  // The three replies are those to initialize, the diagnostics and the hover. The assertion ends
  // the test here if one is absent, before the list is indexed.
  ASSERT_EQ(c.replies.size(), 3u);
  EXPECT_EQ(c.replies[1], canonical(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{
    "uri":"file:///a.bas","version":1,"diagnostics":[{
      "range":{"start":{"line":1,"character":0},"end":{"line":1,"character":100011}},
      "severity":1,"source":"quorvane","message":"line too big for input buffer","code":"line_too_long"}]}})"));
  // The hover is on the line in front of the huge one: an error in one line does not take away the
  // answers on the others.
  EXPECT_EQ(c.replies[2], hover_reply);
}

// The body is one byte over 64 MiB, 67108864 + 1 = 67108865, which is the number the refusal
// names.
TEST(Robustness, AMessageTooLongIsSkipped) {
  // The length alone decides: the bytes are read and dropped, never held.
  std::string body(64u * 1024 * 1024 + 1, ' ');
  // The announced length must match the body exactly. The server has to drop just that many bytes,
  // or the header of the hover behind them would be read from the wrong place.
  conversation c = converse_raw(opened() + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body +
                                framed(hover_after));
  ASSERT_EQ(c.replies.size(), 4u);
  EXPECT_EQ(
      c.replies[2],
      R"({"error":{"code":-32600,"message":"a message of 67108865 bytes is longer than the server reads"},"id":null,"jsonrpc":"2.0"})");
  EXPECT_EQ(c.replies[3], hover_reply);
}

}  // namespace
