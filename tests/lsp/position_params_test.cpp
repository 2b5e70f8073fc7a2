// A position's line and character are the protocol's uinteger: one out of
// its range is an invalid parameter, not a number cut to 32 bits or a 0.
#include <gtest/gtest.h>

#include "conversation.h"

using namespace lsp_test;

namespace {

TEST(PositionParams, OutOfRangeOrNegativeAreInvalidParams) {
  struct {
    const char* position;
    const char* reply;
  } cases[] = {
      {R"({"line":4294967297,"character":0})",
       R"({"error":{"code":-32602,"message":"a position's line is 0 to 2147483647"},"id":3,"jsonrpc":"2.0"})"},
      {R"({"line":2147483648,"character":0})",
       R"({"error":{"code":-32602,"message":"a position's line is 0 to 2147483647"},"id":3,"jsonrpc":"2.0"})"},
      {R"({"line":-1,"character":0})",
       R"({"error":{"code":-32602,"message":"a position's line is 0 to 2147483647"},"id":3,"jsonrpc":"2.0"})"},
      {R"({"line":0,"character":-1})",
       R"({"error":{"code":-32602,"message":"a position's character is 0 to 2147483647"},"id":3,"jsonrpc":"2.0"})"},
      {R"({"line":0,"character":18446744073709551615})",
       R"({"error":{"code":-32602,"message":"a position's character is 0 to 2147483647"},"id":3,"jsonrpc":"2.0"})"},
      {R"({"line":0.5,"character":0})",
       R"({"error":{"code":-32602,"message":"a position needs a line and a character"},"id":3,"jsonrpc":"2.0"})"},
      // The largest line is in range: past the text's end, it is the end.
      {R"({"line":2147483647,"character":2147483647})", R"({"id":3,"jsonrpc":"2.0","result":null})"},
  };
  for (const auto& k : cases) {
    conversation c =
        converse(opening() +
                 std::vector<std::string>{
                     did_open("file:///p.bas", "10 GO TO 10\n"),
                     request(3, "textDocument/hover",
                             std::string(R"({"textDocument":{"uri":"file:///p.bas"},"position":)") + k.position + "}"),
                 });
    ASSERT_EQ(c.replies.size(), 3u) << c.raw;
    EXPECT_EQ(c.replies[2], k.reply) << k.position;
  }
}

}  // namespace
