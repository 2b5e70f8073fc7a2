// Bad input never stops the adapter: each is answered with a failure that
// says what is wrong, and the next request is still answered.  The command
// line of the binary.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "client.h"
#include "support/in_process.h"
#include "dap/run.h"

using namespace dap_test;

namespace {

// Builds the expected reply without a seq, to be compared with without_seq(). The JSON library
// sorts object keys, so the order written here does not matter to the dumped text. The message
// stands twice in the reply, once at the top and once as the error's format.
std::string failure(const std::string& command, int seq, const std::string& message) {
  json m = {{"type", "response"}, {"request_seq", seq},
            {"success", false},   {"command", command},
            {"message", message}, {"body", {{"error", {{"id", 1}, {"format", message}, {"showUser", true}}}}}};
  return m.dump();
}

TEST(Robustness, EachBadMessageIsAnsweredAndTheAdapterGoesOn) {
  client c;
  // This is the client's first request, hence request_seq 1. It is refused because nothing has
  // been initialized yet; the same request succeeds at the end of the test.
  EXPECT_EQ(without_seq(c.ask("threads")), failure("threads", 1, "the first request is initialize"));
  json init = c.ask("initialize", {{"adapterID", "x"}});
  EXPECT_EQ(init["body"]["supportsConditionalBreakpoints"], true);
  EXPECT_EQ(init["body"]["exceptionBreakpointFilters"][0]["filter"], "error");
  struct bad_case {
    std::string bytes, reply;
  };
  auto framed = [](const std::string& b) { return "Content-Length: " + std::to_string(b.size()) + "\r\n\r\n" + b; };
  // The expected request_seq is 0 where no seq could be read from the input, and the message's own
  // seq otherwise, even if it is no request, as with 7. The command is empty unless the message
  // names one. The seqs from 7 on are written by hand and do not advance the client's own counter.
  const bad_case cases[] = {
      {framed("{\"seq\":"), failure("", 0, "the message is no JSON")},
      {framed("[1]"), failure("", 0, "a message is a JSON object")},
      {"Content-Type: json\r\n\r\n{}", failure("", 0, "a message without Content-Length")},
      {framed(R"({"seq":7,"type":"event","event":"x"})"), failure("", 7, "a message to the adapter is a request")},
      {framed(R"({"seq":8,"type":"request","command":"flyTo"})"), failure("flyTo", 8, "unknown request flyTo")},
      {framed(R"({"seq":9,"type":"request"})"), failure("", 9, "a request needs a command")},
      {framed(R"({"seq":10,"type":"request","command":"stackTrace"})"),
       failure("stackTrace", 10, "stackTrace: no program is stopped")},
      {framed(R"({"seq":11,"type":"request","command":"launch","arguments":{}})"),
       failure("launch", 11, "launch: no program to debug: name a listing, a tape or a program image in \"program\"")},
      {framed(R"({"seq":12,"type":"request","command":"launch","arguments":{"program":"/no/such.bas"}})"),
       failure("launch", 12, "/no/such.bas: No such file or directory")},
      {framed(R"({"seq":13,"type":"request","command":"configurationDone"})"),
       failure("configurationDone", 13, "configurationDone: no program is launched and waiting")},
      {framed(R"({"seq":14,"type":"request","command":"attach","arguments":{}})"),
       failure("attach", 14, "attach: quorvane-dap runs the program itself: use launch")},
      {framed(R"({"seq":15,"type":"request","command":"evaluate","arguments":{"expression":".fly"}})"),
       failure("evaluate", 15, "unknown command .fly: .help lists them")},
  };
  for (const bad_case& b : cases) {
    // next() is used rather than response(), so that an extra message from the adapter would show
    // up as a mismatch in the following case.
    c.send_raw(b.bytes);
    EXPECT_EQ(without_seq(c.next()), b.reply) << b.bytes;
  }
  EXPECT_EQ(c.ask("threads")["body"].dump(), R"({"threads":[{"id":1,"name":"Spectrum"}]})");
  EXPECT_EQ(c.finish(), 1);  // the input ended without a disconnect
}

TEST(Robustness, AListingThatDoesNotConvertIsAFailedLaunchWithQuorvanesMessage) {
  test::temp_dir dir;
  std::string path = (dir / "bad.bas").string();
  test::write_file(path, "10 PRINT 1\n5 PRINT 2\n");
  client c;
  // The 2 in the expected message is the line of the text, not a BASIC line number: the second
  // line starts with 5, which is not greater than 10.
  json r = c.start({{"program", path}, {"rom", roms().front().path}});
  EXPECT_EQ(r["success"], false);
  EXPECT_EQ(r["message"], "line 2: line no. not greater than previous one");
  // The disconnect is what makes the status 0 here, although the launch failed; ending the input
  // without one gives 1, as in the test above.
  EXPECT_EQ(c.ask("disconnect")["success"], true);
  EXPECT_EQ(c.finish(), 0);
}

TEST(Robustness, ARomOfTheWrongSizeIsAFailedLaunch) {
  test::temp_dir dir;
  std::string path = (dir / "p.bas").string(), rom = (dir / "x.rom").string();
  test::write_file(path, "10 PRINT 1\n");
  // Four bytes, the size the expected message reports. The listing itself is good, so the ROM is
  // the one cause of the failure.
  test::write_file(rom, "tiny");
  client c;
  EXPECT_EQ(c.start({{"program", path}, {"rom", rom}})["message"],
            "ROM " + rom + ": 4 bytes, not the 16384 of a 16K ROM image");
}

TEST(Robustness, TheCommandLine) {
  test::result help = test::run_in_process(quorvane::dap::run, {"quorvane-dap", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: quorvane-dap [--stdio | --port N]\n")) << help.out;
  // 0 is the value just below the accepted range. Errors in the command line give status 2 with
  // the message and the usage on err, while --help gives 0 and prints to out.
  test::result bad = test::run_in_process(quorvane::dap::run, {"quorvane-dap", "--port", "0"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(bad.err.starts_with("quorvane-dap: --port wants a number from 1 to 65535, not '0'\nusage:")) << bad.err;
  test::result unknown = test::run_in_process(quorvane::dap::run, {"quorvane-dap", "-x"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(unknown.err.starts_with("quorvane-dap: unknown option -x; quorvane-dap --help shows the usage\nusage:"))
      << unknown.err;
}

}  // namespace

namespace {

// A client on 127.0.0.1: connects (as soon as the adapter listens), sends
// a conversation and reads the whole of what comes back.
std::string converse_on_port(int port, const std::string& input) {
  int fd = -1;
  // The adapter's thread may not be listening yet, so connecting is tried up to 200 times with 10
  // ms between, about two seconds in all. Each try makes a new socket, since the state of one
  // whose connect failed is unspecified.
  for (int tries = 0; tries < 200 && fd < 0; ++tries) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd);
      fd = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // The text returned contains no reply, so the caller's checks fail and print it.
  if (fd < 0) return "no connection";
  (void)::write(fd, input.data(), input.size());
  std::string out;
  char chunk[4096];
  // Reads until the adapter closes the connection, so the input must end with a request that makes
  // it do so, such as disconnect; otherwise this would wait forever.
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<std::size_t>(n));
  ::close(fd);
  return out;
}

TEST(Robustness, PortServesOneClientOnThisMachine) {
  // Taking the port from the process id keeps tests running at the same time mostly apart: process
  // 41234 gets 20000 + 1234 = 21234. The result lies between 20000 and 39999.
  int port = 20000 + static_cast<int>(::getpid() % 20000);
  std::string portword = std::to_string(port);
  test::result r;
  // The thread writes r, so r may be read only after the join below.
  std::thread adapter([&] { r = test::run_in_process(quorvane::dap::run, {"quorvane-dap", "--port", portword}); });
  auto framed = [](const std::string& b) { return "Content-Length: " + std::to_string(b.size()) + "\r\n\r\n" + b; };
  std::string out = converse_on_port(port, framed(R"({"seq":1,"type":"request","command":"initialize"})") +
                                               framed(R"({"seq":2,"type":"request","command":"disconnect"})"));
  adapter.join();
  EXPECT_EQ(r.status, 0) << r.err;
  // Keys come out sorted, so the body stands in front of "command"; the search covers just the
  // part behind it and leaves the capabilities open. The adapter counts its own seq from 1.
  EXPECT_NE(out.find(R"("command":"initialize","request_seq":1,"seq":1,"success":true)"), std::string::npos) << out;
  // The disconnect's reply must be the last thing sent before the connection closes.
  EXPECT_TRUE(out.ends_with(R"({"command":"disconnect","request_seq":2,"seq":2,"success":true,"type":"response"})"))
      << out;
}

}  // namespace
