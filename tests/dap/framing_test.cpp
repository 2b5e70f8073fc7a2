// The base protocol's parser takes bytes as they come: a message split
// anywhere, or several in one read, gives the same messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wire/framing.h"

namespace {

using quorvane::wire::frame;
using quorvane::wire::frame_parser;

std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::vector<std::string> parsed_in_pieces(const std::string& input, std::size_t piece) {
  frame_parser p;
  std::vector<std::string> out;
  // substr cuts the last piece short, so piece need not divide the input, but it must not be zero
  // or the loop would stand still.
  for (std::size_t at = 0; at < input.size(); at += piece) {
    p.feed(std::string_view(input).substr(at, piece));
    // One piece can complete several messages, so all that are ready are taken before more is fed.
    while (p.ready()) {
      frame f = p.take();
      out.push_back(f.what == frame::message ? f.body : "bad: " + f.why);
    }
  }
  return out;
}

TEST(Framing, AnySplitOfTheInputGivesTheSameMessages) {
  // The stray {} gives no message of its own, and the empty body behind it still arrives. In the
  // raw string \r\n is four characters, not a line end.
  std::string input = framed(R"({"seq":1})") + "Content-Type: x\r\n\r\n{}" + framed("") + framed(R"({"a":"\r\n"})");
  std::vector<std::string> expected = {R"({"seq":1})", "bad: a message without Content-Length", "", R"({"a":"\r\n"})"};
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, input.size()})
    EXPECT_EQ(parsed_in_pieces(input, piece), expected) << "pieces of " << piece;
}

TEST(Framing, WantsTheRestOfABodyAndOneByteOfAHeader) {
  frame_parser p;
  EXPECT_EQ(p.wanted(), 1u);
  p.feed("Content-Length: 10\r\n\r\n0123");
  // Ten bytes are announced and four have come, so six are wanted.
  EXPECT_EQ(p.wanted(), 6u);
  EXPECT_FALSE(p.ready());
  p.feed("456789");
  EXPECT_EQ(p.take().body, "0123456789");
  EXPECT_EQ(p.wanted(), 1u);
}

}  // namespace
