// The base protocol of the language server and the debug adapter alike:
// each message is a header block ("Content-Length: N", other headers
// allowed, each line ended by CR LF, then an empty line) and N bytes of
// JSON.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

namespace quorvane::wire {

/// The largest message body read; a longer one is skipped and answered
/// with an error, so that no client can make a server hold gigabytes.
inline constexpr std::size_t max_message = 64u << 20;

struct frame {
  enum kind { message, bad_header, too_long, end } what = end;
  std::string body;  // message: the JSON text
  std::string why;   // bad_header, too_long: what was wrong
};

/// The framing as a machine that is handed bytes as they come, in pieces
/// of any size, and gives out each message once the whole of it is there:
/// for a reader that must not block (the debug adapter reads between runs
/// of the emulated machine).  After a header block without a usable
/// Content-Length, the input is skipped up to the next "Content-Length:"
/// so that the conversation can go on.
class frame_parser {
 public:
  void feed(std::string_view bytes);
  /// The next frame made whole, or a frame of kind `end` when none is.
  frame take();
  bool ready() const { return !done_.empty(); }
  /// How many bytes can be read before the next frame could be complete:
  /// the rest of a body, or 1 inside a header.
  std::size_t wanted() const;

 private:
  enum class state { header, body, skip, resync };
  void header_byte(char c);
  void header_line();
  void resync_byte(char c);
  void bad(std::string why);

  state state_ = state::header;
  std::string line_;
  long long length_ = -2;  // -2: no Content-Length yet, -1: an unreadable one
  std::string body_;
  std::size_t need_ = 0;     // body, skip: bytes still to come
  long long skipped_ = 0;    // skip: the length of the body read past
  std::size_t matched_ = 0;  // resync: bytes of "content-length:" matched
  std::deque<frame> done_;
};

/// Reads messages one after the other from a stream, blocking; a stream
/// with a descriptor is read through it, as much as has come at a time, so
/// that the reader can tell whether more is waiting.
class frame_reader {
 public:
  explicit frame_reader(std::FILE* in);
  /// The next message, or why none could be read; `end` at the end of the
  /// input.
  frame next();
  /// Whether next() has something at once: a message read already, bytes
  /// that have come, or the end.  A stream in memory always has.
  bool waiting();

 private:
  bool fill();

  std::FILE* in_;
  int fd_;
  bool ended_ = false;
  frame_parser parser_;
};

/// Writes one message with its header and flushes.
void write_frame(std::FILE* out, std::string_view body);

}  // namespace quorvane::wire
