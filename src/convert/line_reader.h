// Reading the input listing one physical line at a time, through a buffer of
// our own so that a huge listing costs no more than reading it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace quorvane {

// Where the bytes of a listing come from.
class byte_source {
 public:
  virtual ~byte_source() = default;
  /// Reads up to n bytes into dst; 0 at the end.  Throws when the input
  /// cannot be read: a failing read must not pass for the end of a listing.
  virtual std::size_t read(unsigned char* dst, std::size_t n) = 0;
  /// Goes back to the start; false when it cannot (a pipe).
  virtual bool rewind() = 0;
};

// A stream of the C library, owned by the caller.
class file_source final : public byte_source {
 public:
  file_source(std::FILE* f, std::string_view name) : file_(f), name_(name) {}
  std::size_t read(unsigned char* dst, std::size_t n) override;
  bool rewind() override;

 private:
  std::FILE* file_;
  std::string name_;  // for the message when reading fails
};

// A listing held in memory.
class memory_source final : public byte_source {
 public:
  explicit memory_source(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  std::size_t read(unsigned char* dst, std::size_t n) override;
  bool rewind() override;

 private:
  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

class line_reader {
 public:
  explicit line_reader(byte_source& in) : in_(in) {}

  /// Reads characters up to and including the next LF, at most max of them,
  /// into dst and puts a 0 byte behind them; like fgets with a size of
  /// max + 1, but the count returned is exact even when the line holds NUL
  /// bytes.  Returns 0 at the end of the input.
  std::size_t read_line(unsigned char* dst, std::size_t max);

  /// Skips what is left of the current physical line, its LF included.
  void skip_line();

  /// Skips the physical lines from here on that begin with '#', each up to
  /// and including its LF; returns how many.
  std::size_t skip_comments();

  /// Goes back to the start of the input; false when it cannot.
  bool rewind();

 private:
  bool refill();
  std::size_t skip_comment_run(std::size_t p, std::size_t& lines) const;

  byte_source& in_;
  std::array<unsigned char, 1 << 16> chunk_;
  std::size_t pos_ = 0, len_ = 0;
};

}  // namespace quorvane
