/*
 * Feeds a frame parser from a descriptor or, for a stream without one, from fread, and opens the
 * socket for a single client. The descriptor path polls before it reads, so a caller that does not
 * wait gets control back at once. True means the input is still open, not that bytes came.
 */
#include "dap/transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace quorvane::dap {

message_input::message_input(std::FILE* in) : in_(in), fd_(fileno(in)) {}

bool message_input::read(wire::frame_parser& parser, bool wait) {
  char chunk[65536];
  if (fd_ < 0) {
    // A stream in memory: what it holds is there at once.
    std::size_t n = std::fread(chunk, 1, std::min(parser.wanted(), sizeof chunk), in_);
    parser.feed(std::string_view(chunk, n));
    return n > 0;
  }
  pollfd p{fd_, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, wait ? -1 : 0);
  } while (ready < 0 && errno == EINTR);
  // Nothing has come yet, which is not the end of the input.
  if (ready == 0) return true;
  if (ready < 0) return false;
  ssize_t n;
  do {
    n = ::read(fd_, chunk, sizeof chunk);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  parser.feed(std::string_view(chunk, static_cast<std::size_t>(n)));
  return true;
}

int accept_one(int port) {
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) return -1;
  int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // this machine's clients only
  if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 || ::listen(listener, 1) < 0) {
    // close may overwrite errno, so the cause of the failure is kept across it.
    int e = errno;
    ::close(listener);
    errno = e;
    return -1;
  }
  int client;
  do {
    client = ::accept(listener, nullptr, nullptr);
  } while (client < 0 && errno == EINTR);
  // One client is enough: the listener goes whether or not accept succeeded.
  int e = errno;
  ::close(listener);
  errno = e;
  return client;
}

}  // namespace quorvane::dap
