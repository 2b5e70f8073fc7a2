// What the renumber tests share: a request in one line, the notes as the
// command line prints them, and run() on streams of the test's own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quorvane/renumber.h"
#include "support/process.h"

namespace test {

/// Renumbered from start in steps of step.
quorvane::renumber::request numbered_from(int start, int step, int first = 0, int last = 9999);

/// The notes, one a line: "LINE:COL: warning: TEXT".
std::string notes_of(const quorvane::renumber::outcome& out);

/// quorvane-renumber's run() in this process, input on standard input.
result run_renumber(const std::vector<std::string>& args, std::string_view input = {});

/// The line records of a program image: number and body.
struct record {
  int number = 0;
  std::string body;
  bool operator==(const record&) const = default;
};
std::vector<record> records_of(const std::vector<unsigned char>& image);

}  // namespace test
