/*
 * Runs quorvane-run inside the test process, with temporary files as its three standard streams,
 * and returns its status and what it wrote.
 */
#include "run_support.h"

#include <cstdio>
#include <string_view>

#include "run/run.h"

namespace runtest {
namespace {

std::string read_back(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  return s;
}

}  // namespace

test::result run(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string_view> argv{"quorvane-run"};
  // The views borrow the strings in args, which outlive the call.
  for (const auto& a : args) argv.push_back(a);
  quorvane::io::program_io io;
  io.in = std::tmpfile();
  io.out = std::tmpfile();
  io.err = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), io.in);
  // Without this the run would start reading behind the input just written.
  std::rewind(io.in);
  test::result r;
  r.status = quorvane::run::run(argv, io);
  // Read before the closes below, since closing a tmpfile deletes it.
  r.out = read_back(io.out);
  r.err = read_back(io.err);
  std::fclose(io.in);
  std::fclose(io.out);
  std::fclose(io.err);
  return r;
}

test::result run_on(const rom& r, std::vector<std::string> args, const std::string& input) {
  args.insert(args.begin(), {"--rom", r.path});
  return run(args, input);
}

// dir is declared before path, so it is constructed first and path can be built from it.
program_file::program_file(const std::string& bytes, const std::string& name) : path((dir / name).string()) {
  test::write_file(path, bytes);
}

std::string row_of(const std::string& text, int row) {
  std::size_t at = 0;
  for (int i = 0; i < row && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
  // For row 1 of "ab\ncd \n", at is 3 and the next newline is at 6, which gives "cd " before
  // trimming.
  std::string r = text.substr(at, text.find('\n', at) - at);
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

}  // namespace runtest
