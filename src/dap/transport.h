// The client's messages as they come, read without blocking while the
// program runs: on a file descriptor (standard input, a pipe, the socket
// of --port) through poll, else from a stream.
#pragma once

#include <cstdio>
#include <optional>

#include "wire/framing.h"

namespace quorvane::dap {

class message_input {
 public:
  explicit message_input(std::FILE* in);
  /// Reads what has come (waiting for it when `wait`) into the parser;
  /// false once the input has ended.
  bool read(wire::frame_parser& parser, bool wait);

 private:
  std::FILE* in_;
  int fd_;
};

/// Listens on 127.0.0.1:port and takes one client; the socket, or -1 with
/// errno set.
int accept_one(int port);

}  // namespace quorvane::dap
