/*
 * Drives one adapter through a pair of pipes: requests go out framed, and replies are cut out of
 * the byte stream again. Reading passes through next(), which keeps unparsed bytes in pending_ and
 * records the messages it returns in seen_. response() and event() drop what they read on the way,
 * so a passed event can be found afterwards just in seen() or output(). The debugged helper sits
 * on top: construct it to launch, set breakpoints, then run(), then resume() after a stop.
 */
#include "client.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "dap/run.h"
#include "io/program_io.h"

namespace dap_test {

client::client() {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("no pipes");
  to_adapter_ = in[1];
  from_adapter_ = out[0];
  // The descriptors are captured by value because in and out are gone once the constructor
  // returns, while the thread still runs.
  adapter_ = std::thread([this, r = in[0], w = out[1]] {
    quorvane::io::program_io io;
    io.in = fdopen(r, "r");
    io.out = fdopen(w, "w");
    io.err = std::tmpfile();
    std::vector<std::string_view> args{"quorvane-dap"};
    status_ = quorvane::dap::run(args, io);
    // Closing io.out gives the client its end of input, which ends the draining loop in finish().
    std::fclose(io.in), std::fclose(io.out), std::fclose(io.err);
  });
}

client::~client() { finish(); }

// Closing the input comes first, as the adapter may wait for it; joining before the drain could
// block forever. A second call, such as the destructor's, just returns the status.
int client::finish() {
  if (finished_) return status_;
  finished_ = true;
  ::close(to_adapter_);
  // Whatever the adapter still writes is read and dropped, so that it never
  // blocks on a full pipe.
  while (!next(20000).is_null()) {
  }
  // The thread writes status_, so it may be read only after this join.
  adapter_.join();
  ::close(from_adapter_);
  return status_;
}

void client::send_raw(const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    // A pipe may take fewer bytes than offered, so the loop goes on from what was written.
    ssize_t n = ::write(to_adapter_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("the adapter's input is closed");
    done += static_cast<std::size_t>(n);
  }
}

int client::send(const std::string& command, json arguments) {
  json m = {{"seq", ++seq_}, {"type", "request"}, {"command", command}};
  if (!arguments.is_null()) m["arguments"] = std::move(arguments);
  std::string body = m.dump();
  send_raw("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  return seq_;
}

json client::next(int timeout_ms) {
  for (;;) {
    // Buffered bytes are tried before polling: one read may have brought several messages.
    std::size_t end = pending_.find("\r\n\r\n");
    if (end != std::string::npos) {
      // For "Content-Length: 17" end is 18, so the body starts at 22 and the message is whole at
      // 39 bytes.
      std::size_t n = std::stoul(pending_.substr(pending_.find(':') + 1, end));
      if (pending_.size() >= end + 4 + n) {
        json m = json::parse(pending_.substr(end + 4, n));
        pending_.erase(0, end + 4 + n);
        seen_.push_back(m);
        return m;
      }
    }
    pollfd p{from_adapter_, POLLIN, 0};
    // The timeout applies to each wait for bytes, not to the whole message.
    if (::poll(&p, 1, timeout_ms) <= 0) return nullptr;
    char chunk[65536];
    ssize_t n = ::read(from_adapter_, chunk, sizeof chunk);
    if (n <= 0) return nullptr;
    pending_.append(chunk, static_cast<std::size_t>(n));
  }
}

json client::response(int seq) {
  for (json m = next(); !m.is_null(); m = next())
    if (m["type"] == "response" && m["request_seq"] == seq) return m;
  return nullptr;
}

json client::event(const std::string& name) {
  for (json m = next(); !m.is_null(); m = next())
    if (m["type"] == "event" && m["event"] == name) return m;
  return nullptr;
}

std::string client::output() {
  std::string text;
  for (; output_from_ < seen_.size(); ++output_from_) {
    const json& m = seen_[output_from_];
    if (m["type"] == "event" && m["event"] == "output") text += m["body"]["output"].get<std::string>();
  }
  return text;
}

json client::start(json launch_arguments) {
  ask("initialize", {{"adapterID", "quorvane"}, {"linesStartAt1", true}, {"columnsStartAt1", true}});
  json r = ask("launch", std::move(launch_arguments));
  if (r["success"] == true) event("initialized");
  return r;
}

std::string without_seq(json m) {
  m.erase("seq");
  return m.dump();
}

}  // namespace dap_test

namespace dap_test {

debugged::debugged(const std::string& listing, const rom& r, json more) : path((dir / "prog.bas").string()) {
  test::write_file(path, listing);
  json args = {{"program", path}, {"rom", r.path}};
  // Entries in more replace the defaults of the same name.
  args.update(more);
  launched = c.start(args);
}

json debugged::breakpoints(json list) {
  return c.ask("setBreakpoints", {{"source", {{"path", path}}}, {"breakpoints", list}})["body"]["breakpoints"];
}

namespace {

json stop_or_end(client& c) {
  for (json m = c.next(); !m.is_null(); m = c.next())
    if (m["type"] == "event" && (m["event"] == "stopped" || m["event"] == "terminated")) return m;
  return nullptr;
}

}  // namespace

json debugged::run() {
  // ask() drops events that arrive before the response, so a stop must be reported after it.
  c.ask("configurationDone");
  return stop_or_end(c);
}

json debugged::resume(const std::string& command) {
  c.ask(command, {{"threadId", 1}});
  return stop_or_end(c);
}

std::vector<std::string> debugged::stack() {
  std::vector<std::string> names;
  json reply = c.ask("stackTrace", {{"threadId", 1}});
  for (const json& f : reply["body"]["stackFrames"]) names.push_back(f["name"].get<std::string>());
  return names;
}

std::string debugged::value(const std::string& name) {
  json r = c.ask("evaluate", {{"expression", name}, {"context", "watch"}});
  return r["success"] == true ? r["body"]["result"].get<std::string>() : "error: " + r["message"].get<std::string>();
}

}  // namespace dap_test
