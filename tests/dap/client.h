// A debug session with quorvane-dap in process: the adapter's run (the one
// main calls) on a thread of its own, the client's side of two pipes here,
// so that the test waits for each event as a real client does.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <thread>
#include <vector>

#include "support/roms.h"

namespace dap_test {

using json = nlohmann::json;

class client {
 public:
  client();
  ~client();
  client(const client&) = delete;
  client& operator=(const client&) = delete;

  /// Sends a request; returns its seq.
  int send(const std::string& command, json arguments = nullptr);
  /// Sends bytes as they are (a test of bad framing).
  void send_raw(const std::string& bytes);
  /// The next message, or a null json after the timeout.
  json next(int timeout_ms = 20000);
  /// The messages up to and with the response to the request of that seq.
  json response(int seq);
  /// The messages up to the event of that name: it.
  json event(const std::string& name);
  /// Requests and waits for the response.
  json ask(const std::string& command, json arguments = nullptr) { return response(send(command, arguments)); }

  /// Every message taken so far, in order.
  const std::vector<json>& seen() const { return seen_; }
  /// The output events' text since the last call.
  std::string output();

  /// Closes the client's end and waits for the adapter's run; its status.
  int finish();

  /// initialize, launch with these arguments, wait for initialized.
  json start(json launch_arguments);

 private:
  int to_adapter_ = -1, from_adapter_ = -1;
  std::string pending_;
  std::vector<json> seen_;
  std::size_t output_from_ = 0;
  int seq_ = 0;
  int status_ = -1;
  std::thread adapter_;
  bool finished_ = false;
};

/// The text of a reply as the adapter writes it, for exact comparisons:
/// without its seq.
std::string without_seq(json m);

using test::rom;
using test::roms;

}  // namespace dap_test

#include "support/process.h"

namespace dap_test {

/// A listing written to a file and launched on a ROM, up to the point
/// where the client sets its breakpoints.
struct debugged {
  test::temp_dir dir;
  std::string path;
  client c;
  json launched;  // the launch's response

  debugged(const std::string& listing, const rom& r, json more = json::object());
  /// setBreakpoints on the listing: the response's breakpoints.
  json breakpoints(json list);
  /// configurationDone, then the first stop or the end: the stopped or
  /// terminated event.
  json run();
  /// A request that lets the program go on (continue, next, ...), then the
  /// next stop or the end.
  json resume(const std::string& command);
  /// The name of each frame of the stack: "20:1", "40:2 GO SUB".
  std::vector<std::string> stack();
  /// The result of evaluating a variable.
  std::string value(const std::string& name);
};

}  // namespace dap_test
