#include "wire/framing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace quorvane::wire {

namespace {

constexpr std::string_view length_header = "content-length:";
// No header of the protocol is this long: a longer line is cut.
constexpr std::size_t max_header_line = 1000;

bool starts_with_nocase(std::string_view s, std::string_view lower_prefix) {
  return s.size() >= lower_prefix.size() &&
         std::equal(lower_prefix.begin(), lower_prefix.end(), s.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

// The value of a Content-Length header, or -1 when it is no plain number.
long long length_of(std::string_view line) {
  std::string_view v = line.substr(length_header.size());
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  long long n = -1;
  auto [end, err] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (err != std::errc() || end != v.data() + v.size() || v.empty() || n < 0) return -1;
  return n;
}

// A header line is "Name: value", the name of letters, digits and '-'.
bool is_header(std::string_view line) {
  std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  return std::all_of(line.begin(), line.begin() + static_cast<long>(colon),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

}  // namespace

void frame_parser::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    switch (state_) {
      case state::header:
        header_byte(bytes.front());
        bytes.remove_prefix(1);
        break;
      case state::resync:
        resync_byte(bytes.front());
        bytes.remove_prefix(1);
        break;
      case state::body: {
        std::size_t n = std::min(need_, bytes.size());
        body_.append(bytes.substr(0, n));
        bytes.remove_prefix(n);
        if ((need_ -= n) == 0) {
          done_.push_back({frame::message, std::move(body_), ""});
          body_.clear();
          state_ = state::header;
        }
        break;
      }
      case state::skip: {
        std::size_t n = std::min(need_, bytes.size());
        bytes.remove_prefix(n);
        if ((need_ -= n) == 0) {
          done_.push_back({frame::too_long, "",
                           "a message of " + std::to_string(skipped_) + " bytes is longer than the server reads"});
          state_ = state::header;
        }
        break;
      }
    }
  }
}

// A header line ends at LF, a CR before it dropped.
void frame_parser::header_byte(char c) {
  if (c != '\n') {
    if (line_.size() < max_header_line) line_ += c;
    return;
  }
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  header_line();
}

void frame_parser::header_line() {
  std::string line = std::move(line_);
  line_.clear();
  if (!line.empty()) {
    if (!is_header(line)) return bad("a header line that is no \"Name: value\"");
    if (starts_with_nocase(line, length_header)) length_ = length_of(line);
    return;
  }
  long long length = length_;
  length_ = -2;
  if (length == -2) return bad("a message without Content-Length");
  if (length == -1) return bad("a Content-Length that is no number");
  need_ = static_cast<std::size_t>(length);
  if (length > static_cast<long long>(max_message)) {
    skipped_ = length;
    state_ = state::skip;
  } else if (length == 0) {
    done_.push_back({frame::message, "", ""});
  } else {
    body_.reserve(need_);
    state_ = state::body;
  }
}

void frame_parser::bad(std::string why) {
  done_.push_back({frame::bad_header, "", std::move(why)});
  length_ = -2;
  matched_ = 0;
  state_ = state::resync;
}

// Skipping up to and over the next "Content-Length:", which becomes the
// start of the next header line.
void frame_parser::resync_byte(char c) {
  char low = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  matched_ = low == length_header[matched_] ? matched_ + 1 : low == length_header[0] ? 1 : 0;
  if (matched_ == length_header.size()) {
    line_ = "Content-Length:";
    state_ = state::header;
  }
}

frame frame_parser::take() {
  if (done_.empty()) return {};
  frame f = std::move(done_.front());
  done_.pop_front();
  return f;
}

std::size_t frame_parser::wanted() const { return state_ == state::body || state_ == state::skip ? need_ : 1; }

frame_reader::frame_reader(std::FILE* in) : in_(in), fd_(fileno(in)) {}

// Reads what has come, at least one byte; false at the end.  Without a
// descriptor, header bytes are read one at a time, so that nothing behind a
// message is taken from the stream before it is needed.
bool frame_reader::fill() {
  char chunk[65536];
  std::size_t n;
  if (fd_ >= 0) {
    ssize_t got;
    do {
      got = ::read(fd_, chunk, sizeof chunk);
    } while (got < 0 && errno == EINTR);
    n = got > 0 ? static_cast<std::size_t>(got) : 0;
  } else if (std::size_t want = parser_.wanted(); want > 1) {
    n = std::fread(chunk, 1, std::min(want, sizeof chunk), in_);
  } else {
    int c = std::getc(in_);
    chunk[0] = static_cast<char>(c);
    n = c == EOF ? 0 : 1;
  }
  if (n == 0) return false;
  parser_.feed(std::string_view(chunk, n));
  return true;
}

frame frame_reader::next() {
  while (!parser_.ready())
    if (ended_ || !fill()) {
      ended_ = true;
      return {};
    }
  return parser_.take();
}

bool frame_reader::waiting() {
  if (parser_.ready() || ended_ || fd_ < 0) return true;
  pollfd p{fd_, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, 0);
  } while (ready < 0 && errno == EINTR);
  return ready != 0;
}

void write_frame(std::FILE* out, std::string_view body) {
  std::fprintf(out, "Content-Length: %zu\r\n\r\n", body.size());
  std::fwrite(body.data(), 1, body.size(), out);
  std::fflush(out);
}

}  // namespace quorvane::wire
