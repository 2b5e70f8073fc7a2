// The base protocol: each message is a header block ("Content-Length: N",
// other headers allowed, each line ended by CR LF, then an empty line) and
// N bytes of JSON.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace quorvane::lsp {

/// The largest message body read; a longer one is skipped and answered
/// with an error, so that no client can make the server hold gigabytes.
inline constexpr std::size_t max_message = 64u << 20;

struct frame {
  enum kind { message, bad_header, too_long, end } what = end;
  std::string body;  // message: the JSON text
  std::string why;   // bad_header, too_long: what was wrong
};

/// Reads messages one after the other from a stream.
class frame_reader {
 public:
  explicit frame_reader(std::FILE* in) : in_(in) {}
  /// The next message, or why none could be read.  After a header block
  /// without a usable Content-Length, the input is skipped up to the next
  /// "Content-Length:" so that the conversation can go on.
  frame next();

 private:
  bool read_header_line(std::string& line);
  bool skip_to_next_header();
  frame read_body(long long length);
  std::FILE* in_;
  bool resync_ = false;  // skip to the next Content-Length before reading
  std::string pending_;  // the start of the next header line, read already
};

/// Writes one message with its header and flushes.
void write_frame(std::FILE* out, std::string_view body);

}  // namespace quorvane::lsp
