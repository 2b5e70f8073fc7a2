// Changes that come faster than they are analysed: a burst is analysed
// once, in its last state, and a request between changes sees the text of
// its moment; a change that comes alone has its diagnostics at once.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "conversation.h"
#include "io/program_io.h"
#include "lsp/run.h"
#include "wire/framing.h"

using namespace lsp_test;

namespace {

const char* const uri = "file:///burst.bas";

std::string whole_text(int version, std::string_view text) {
  std::string escaped;
  for (char c : text) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
  return R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///burst.bas","version":)" +
         std::to_string(version) + R"(},"contentChanges":[{"text":")" + escaped + R"("}]}})";
}

std::string published(int version, std::string_view diagnostics) {
  return canonical(
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":"file:///burst.bas","version":)" +
      std::to_string(version) + R"(,"diagnostics":)" + std::string(diagnostics) + "}}");
}

// The error of "10 LET PAPER=n", n of one digit.
const char* const paper_error =
    R"([{"code":"keyword_as_variable","range":{"start":{"line":0,"character":7},"end":{"line":0,"character":12}},"severity":1,)"
    R"("source":"quorvane-check","message":"expected a variable, found \"PAPER\"; a variable named like the keyword )"
    R"(PAPER becomes the keyword in a listing: write it p\\{97}per to keep it a variable"}])";

TEST(LatestChange, ABurstIsAnalysedOnceInItsLastState) {
  // Versions 2 to 4 and 5 to 7 come at once; the hover between them asks
  // about line 2, which only version 4 has.
  conversation c = converse(opening() +
                            std::vector<std::string>{
                                did_open(uri, "10 CLS\n"),
                                whole_text(2, "10 LET PAPER=2\n"),
                                whole_text(3, "10 CLS\n20 BEEP 1,2\n"),
                                whole_text(4, "10 CLS\n20 PRINT 1\n"),
                                at(5, "textDocument/hover", uri, 1, 4),
                                whole_text(5, "10 CLS\n"),
                                whole_text(6, "10 PRINT 6\n"),
                                whole_text(7, "10 LET PAPER=7\n"),
                            } +
                            closing());
  ASSERT_EQ(c.replies.size(), 6u) << c.raw;
  EXPECT_EQ(c.replies[1], published(1, "[]"));
  EXPECT_EQ(c.replies[2], published(4, "[]"));
  EXPECT_TRUE(c.replies[3].starts_with(R"({"id":5,"jsonrpc":"2.0","result":{"contents":)")) << c.replies[3];
  EXPECT_NE(c.replies[3].find("PRINT"), std::string::npos) << c.replies[3];
  EXPECT_EQ(c.replies[4], published(7, paper_error));
  EXPECT_EQ(c.replies[5], R"({"id":99,"jsonrpc":"2.0","result":null})");
}

TEST(LatestChange, TheEndOfTheInputAnalysesWhatIsLeft) {
  conversation c =
      converse(opening() + std::vector<std::string>{did_open(uri, "10 CLS\n"), whole_text(2, "10 LET PAPER=2\n")});
  ASSERT_EQ(c.replies.size(), 3u) << c.raw;
  EXPECT_EQ(c.replies[2], published(2, paper_error));
  EXPECT_EQ(c.status, 1);
}

// The server on a thread behind two pipes, as an editor runs it: each
// message written when the one before has been answered.
class piped_server {
 public:
  piped_server() {
    int to[2], from[2];
    EXPECT_EQ(::pipe(to), 0);
    EXPECT_EQ(::pipe(from), 0);
    in_ = fdopen(to[0], "r"), client_out_ = to[1];
    out_ = fdopen(from[1], "w"), client_in_ = from[0];
    thread_ = std::thread([this] {
      quorvane::io::program_io io;
      io.in = in_, io.out = out_, io.err = stderr;
      std::vector<std::string_view> args{"quorvane-lsp"};
      status_ = quorvane::lsp::run(args, io);
      std::fclose(out_);
    });
  }
  ~piped_server() {
    ::close(client_out_);
    thread_.join();
    std::fclose(in_);
    ::close(client_in_);
  }

  void send(const std::string& message) {
    std::string f = framed(message);
    EXPECT_EQ(::write(client_out_, f.data(), f.size()), static_cast<ssize_t>(f.size()));
  }

  // The next message the server writes; "" when none comes within a
  // minute (the server is waiting for more input than it should).
  std::string next() {
    while (!parser_.ready()) {
      pollfd p{client_in_, POLLIN, 0};
      if (::poll(&p, 1, 60000) <= 0) return "";
      char chunk[4096];
      ssize_t n = ::read(client_in_, chunk, sizeof chunk);
      if (n <= 0) return "";
      parser_.feed(std::string_view(chunk, static_cast<std::size_t>(n)));
    }
    return parser_.take().body;
  }

  int status() const { return status_; }

 private:
  std::FILE *in_, *out_;
  int client_out_, client_in_;
  int status_ = -1;
  std::thread thread_;
  quorvane::wire::frame_parser parser_;
};

TEST(LatestChange, AChangeAloneIsAnalysedAtOnce) {
  piped_server s;
  for (const std::string& m : opening()) s.send(m);
  EXPECT_NE(s.next().find(R"("capabilities")"), std::string::npos);
  s.send(did_open(uri, "10 CLS\n"));
  EXPECT_EQ(s.next(), published(1, "[]"));
  s.send(whole_text(2, "10 LET PAPER=2\n"));
  EXPECT_EQ(s.next(), published(2, paper_error));
  s.send(whole_text(3, "10 CLS\n"));
  EXPECT_EQ(s.next(), published(3, "[]"));
  for (const std::string& m : closing()) s.send(m);
  EXPECT_EQ(s.next(), R"({"id":99,"jsonrpc":"2.0","result":null})");
}

}  // namespace
