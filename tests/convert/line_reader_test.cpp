// Skipping comment lines straight from the read buffer: the count of lines
// skipped and the line read next must be what reading the input line by
// line gives, wherever the lines fall against the 64 KB reads.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "e2e/convert.h"
#include "convert/line_reader.h"

using namespace test;

namespace {

// The physical lines of an input, each with its LF (the last one may have
// none).
std::vector<std::string> physical_lines(const std::string& input) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < input.size();) {
    std::size_t lf = input.find('\n', at);
    std::size_t end = lf == std::string::npos ? input.size() : lf + 1;
    lines.push_back(input.substr(at, end - at));
    at = end;
  }
  return lines;
}

// Reads the whole input as the converter does: skip comment lines, then read
// one line; compares each step with the physical lines.  Lines that are no
// comment must be shorter than one read.
void check_reading(const std::string& input) {
  quorvane::memory_source source({reinterpret_cast<const unsigned char*>(input.data()), input.size()});
  auto reader = std::make_unique<quorvane::line_reader>(source);
  const auto lines = physical_lines(input);
  std::size_t next = 0;
  std::vector<unsigned char> got(2048);
  for (int step = 0;; ++step) {
    std::size_t comments = 0;
    while (next + comments < lines.size() && lines[next + comments][0] == '#') ++comments;
    ASSERT_EQ(reader->skip_comments(), comments) << "step " << step << ", line " << next;
    next += comments;
    std::size_t n = reader->read_line(got.data(), 2046);
    if (next == lines.size()) {
      EXPECT_EQ(n, 0u) << "input should be at its end";
      break;
    }
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(got.data()), n), lines[next]) << "line " << next;
    ++next;
  }
}

std::string comment(std::size_t length) {  // length counts the '#', not the LF
  std::string s = "#";
  for (std::size_t i = 1; i < length; ++i) s += static_cast<char>('a' + i % 26);
  return s + "\n";
}

// A program line at every offset around the end of the first read, behind
// short comments or one long one: the run may end in the last block of a
// read, at its last byte, or just behind it in the next read.
TEST(CommentSkipping, RunsEndingAroundTheEndOfARead) {
  for (bool many : {true, false})
    for (std::size_t start = 65536 - 140; start <= 65536 + 140; ++start) {
      std::string input;
      if (many)
        while (input.size() + 200 < start) input += comment(1 + input.size() % 59);
      input += comment(start - input.size() - 1);  // its LF is the byte in front of start
      input += start % 2 ? "10 PRINT\n#last\n" : "\n#last";
      ASSERT_NO_FATAL_FAILURE(check_reading(input)) << "program line at " << start;
    }
}

// Random mixes: comment runs of every length (down to "#" alone, thousands
// in a row), comments longer than a read,
// empty lines, CRLF ends, '#' behind spaces (no comment), NUL bytes and a
// last line without its LF.
TEST(CommentSkipping, RandomInputs) {
  std::mt19937 rng(99);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  for (int round = 0; round < 40; ++round) {
    std::string input;
    while (input.size() < 200000) {
      switch (pick(12)) {
        case 0:
          input += "10 PRINT\n";
          break;
        case 1:
          input += "\n";
          break;
        case 2:
          input += " # not a comment\r\n";
          break;
        case 3:
          input += comment(2000 + pick(5000));
          break;
        case 4:
          input += std::string("#\0\n", 3);
          break;
        case 5:
          input += "#\r\n";
          break;
        case 6:  // a long run of the shortest comments fills the LF counters fastest
          for (std::size_t i = pick(40000); i > 0; --i) input += "#\n";
          break;
        default:
          input += comment(1 + pick(150));
      }
    }
    if (pick(2)) input += "#no line end";
    ASSERT_NO_FATAL_FAILURE(check_reading(input)) << "round " << round;
  }
}

// Through the binary: comment lines count for the messages, however many.
TEST(CommentSkipping, CountedInMessages) {
  std::string listing;
  for (int i = 0; i < 100000; ++i) listing += comment(1 + i % 97);
  listing += "10 PRINT\nBAD\n";
  result r = convert_raw(listing);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "line 100002: missing line number\n");
}

}  // namespace
