#include "lsp/framing.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace quorvane::lsp {

namespace {

constexpr std::string_view length_header = "content-length:";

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
  if (err != std::errc() || end != v.data() + v.size() || v.empty()) return -1;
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

// One header line without its CR LF (a lone LF is taken too); false at the
// end of the input before any byte of it.  A line is cut at 1000 bytes:
// no header of the protocol is that long.
bool frame_reader::read_header_line(std::string& line) {
  line = std::move(pending_);
  pending_.clear();
  int c;
  while ((c = std::getc(in_)) != EOF && c != '\n')
    if (line.size() < 1000) line += static_cast<char>(c);
  if (c == EOF && line.empty()) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Skips the input up to and over the next "Content-Length:", which becomes
// the start of the next header line.
bool frame_reader::skip_to_next_header() {
  std::size_t matched = 0;
  for (int c; (c = std::getc(in_)) != EOF;) {
    char low = static_cast<char>(std::tolower(c));
    matched = low == length_header[matched] ? matched + 1 : low == length_header[0] ? 1 : 0;
    if (matched == length_header.size()) {
      pending_ = "Content-Length:";
      return true;
    }
  }
  return false;
}

frame frame_reader::read_body(long long length) {
  if (length > static_cast<long long>(max_message)) {
    char chunk[65536];
    for (long long left = length; left > 0;) {
      std::size_t n = std::fread(chunk, 1, static_cast<std::size_t>(std::min<long long>(left, sizeof chunk)), in_);
      if (n == 0) return {};
      left -= static_cast<long long>(n);
    }
    return {frame::too_long, "", "a message of " + std::to_string(length) + " bytes is longer than the server reads"};
  }
  frame f{frame::message, std::string(static_cast<std::size_t>(length), '\0'), ""};
  if (std::fread(f.body.data(), 1, f.body.size(), in_) != f.body.size()) return {};
  return f;
}

frame frame_reader::next() {
  if (resync_ && !skip_to_next_header()) return {};
  resync_ = false;
  long long length = -2;  // -2: no Content-Length yet, -1: an unreadable one
  std::string line, why;
  for (;;) {
    if (!read_header_line(line)) return {};
    if (line.empty()) break;
    if (!is_header(line)) {
      why = "a header line that is no \"Name: value\"";
      break;
    }
    if (starts_with_nocase(line, length_header)) length = length_of(line);
  }
  if (why.empty() && length >= 0) return read_body(length);
  if (why.empty()) why = length == -2 ? "a message without Content-Length" : "a Content-Length that is no number";
  resync_ = true;
  return {frame::bad_header, "", why};
}

void write_frame(std::FILE* out, std::string_view body) {
  std::fprintf(out, "Content-Length: %zu\r\n\r\n", body.size());
  std::fwrite(body.data(), 1, body.size(), out);
  std::fflush(out);
}

}  // namespace quorvane::lsp
