/*
 * Builds requests for the renumberer, turns its results into text that a test can compare, and
 * runs its command line inside the test process. That run gets three temporary files as its
 * streams: the input is written and rewound before the call, and the two outputs are read back
 * after it. A separate reader splits a stored program into numbered records.
 */
#include "renumber_support.h"

#include <cstdio>
#include <stdexcept>

#include "io/program_io.h"
#include "renumber/run.h"

namespace test {

quorvane::renumber::request numbered_from(int start, int step, int first, int last) {
  quorvane::renumber::request r;
  r.start = start;
  r.step = step;
  r.first = first;
  r.last = last;
  return r;
}

std::string notes_of(const quorvane::renumber::outcome& out) {
  std::string s;
  for (const quorvane::renumber::note& n : out.notes)
    s += std::to_string(n.line) + ":" + std::to_string(n.column) + ": " + (n.warning ? "warning: " : "note: ") +
         n.text + "\n";
  return s;
}

namespace {

// Takes over f: it is read from its start and then closed, so the caller must not use it again.
std::string contents(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) s.append(chunk, n);
  std::fclose(f);
  return s;
}

}  // namespace

result run_renumber(const std::vector<std::string>& args, std::string_view input) {
  quorvane::io::program_io io;
  io.in = std::tmpfile();
  io.out = std::tmpfile();
  io.err = std::tmpfile();
  if (!io.in || !io.out || !io.err) throw std::runtime_error("tmpfile failed");
  if (!input.empty()) std::fwrite(input.data(), 1, input.size(), io.in);
  // A stream must be repositioned between writing and reading, and the run has to begin at the
  // first byte.
  std::rewind(io.in);
  std::vector<std::string_view> words{"quorvane-renumber"};
  for (const std::string& a : args) words.push_back(a);
  result r;
  r.status = quorvane::renumber::run(words, io);
  std::fclose(io.in);
  r.out = contents(io.out);
  r.err = contents(io.err);
  return r;
}

std::vector<record> records_of(const std::vector<unsigned char>& image) {
  std::vector<record> out;
  for (std::size_t at = 0; at + 4 <= image.size();) {
    std::size_t length = image[at + 2] | image[at + 3] << 8;
    out.push_back({image[at] << 8 | image[at + 1], std::string(reinterpret_cast<const char*>(&image[at + 4]), length)});
    at += 4 + length;
  }
  return out;
}

}  // namespace test
