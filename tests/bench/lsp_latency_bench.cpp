// quorvane-lsp while typing in long listings made of the project's own
// programs: the diagnostics after a change of one character in documents
// of 700 and 10,000 lines, and the memory a document holds.
//
// The listings are the numbered programs of tests/emu/programs, examples
// and tests/renumber/programs one after the other, comments and all, their
// lines numbered again 1, 2, 3, ... as they come.  10,000 lines of them are
// far more than the Spectrum's 48K hold: the conversion ends at the line
// that does not fit (line 2,360 of the text, 1,466 program lines), so the large document
// is changed once within what fits and once past it.
//
//   build/tests/bench/quorvane_lsp_latency_bench
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lsp/server.h"

namespace {

using quorvane::lsp::json;
namespace fs = std::filesystem;

// The lines of the numbered programs, without their options lines and the
// lines the emulator tests compare the screen with.
std::vector<std::string> program_lines() {
  std::vector<fs::path> files;
  for (const char* dir : {"tests/emu/programs", "examples", "tests/renumber/programs"})
    for (const auto& e : fs::directory_iterator(fs::path(QUORVANE_SOURCE_DIR) / dir))
      if (e.path().extension() == ".bas") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> lines;
  for (const fs::path& p : files) {
    std::ifstream in(p);
    std::vector<std::string> own;
    bool labels = false;
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("# quorvane")) labels = labels || line.find(" -l") != std::string::npos;
      if (!line.starts_with("# quorvane") && !line.starts_with("#|")) own.push_back(line);
    }
    if (!labels) lines.insert(lines.end(), own.begin(), own.end());
  }
  return lines;
}

std::string listing(int count) {
  static const std::vector<std::string> lines = program_lines();
  std::string s;
  int number = 1;
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i) % lines.size()];
    std::size_t digits = line.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos)
      s += line + "\n";
    else
      s += std::to_string(number++) + line.substr(digits) + "\n";
  }
  return s;
}

json open_message(const std::string& uri, const std::string& text) {
  return {
      {"jsonrpc", "2.0"},
      {"method", "textDocument/didOpen"},
      {"params", {{"textDocument", {{"uri", uri}, {"languageId", "spectrum-basic"}, {"version", 1}, {"text", text}}}}}};
}

void initialise(quorvane::lsp::server& s) {
  s.handle({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}});
  s.handle({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
}

// The first program line at or after line `from` of the text that has
// room for a character behind its number: its line and the column there.
std::pair<int, int> place_to_type(const std::string& text, int from) {
  int line = 0;
  for (std::size_t at = 0; at < text.size(); ++line) {
    std::size_t end = text.find('\n', at);
    std::string_view l(text.data() + at, end - at);
    if (line >= from && !l.empty() && l[0] >= '0' && l[0] <= '9' && l.size() > 12)
      return {line, static_cast<int>(l.size()) - 1};
    at = end + 1;
  }
  return {0, 0};
}

// A change of one character (a 1 typed, then taken out again) and the
// diagnostics it brings, written out as the server writes them.
void change_and_diagnose(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string text = listing(lines);
  std::size_t written = 0;
  quorvane::lsp::server s([&](const json& m) { written += quorvane::lsp::serialise(m).size(); });
  initialise(s);
  s.handle(open_message("file:///long.bas", text));
  auto [line, column] = place_to_type(text, static_cast<int>(state.range(1)));
  int version = 1;
  for (auto _ : state) {
    ++version;
    bool typed = version % 2 == 0;
    // (Unsigned, as a position read from a message is: a signed one is
    // refused as no position.)
    auto at = [](int n) { return static_cast<unsigned>(n); };
    json range = {{"start", {{"line", at(line)}, {"character", at(column)}}},
                  {"end", {{"line", at(line)}, {"character", at(column + (typed ? 0 : 1))}}}};
    s.handle({{"jsonrpc", "2.0"},
              {"method", "textDocument/didChange"},
              {"params",
               {{"textDocument", {{"uri", "file:///long.bas"}, {"version", version}}},
                {"contentChanges", {{{"range", range}, {"text", typed ? "1" : ""}}}}}}});
    s.idle();  // nothing more has come: the change is analysed and its diagnostics written
  }
  benchmark::DoNotOptimize(written);
  state.counters["line"] = line;
}
// {lines, the line changed (or the first program line after it)}
BENCHMARK(change_and_diagnose)
    ->Args({700, 350})
    ->Args({10000, 500})
    ->Args({10000, 5000})
    ->Unit(benchmark::kMicrosecond);

// The heap one open document holds (its text, what its analysis keeps),
// and the process's peak resident size at the end.
void one_document(benchmark::State& state) {
  const std::string text = listing(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    quorvane::lsp::server s([](const json&) {});
    initialise(s);
    std::size_t before = mallinfo2().uordblks;
    s.handle(open_message("file:///long.bas", text));
    state.counters["held_KB"] = static_cast<double>(mallinfo2().uordblks - before) / 1024;
  }
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  state.counters["peak_rss_MB"] = static_cast<double>(r.ru_maxrss) / 1024;
  state.counters["text_KB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(one_document)->Arg(700)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
