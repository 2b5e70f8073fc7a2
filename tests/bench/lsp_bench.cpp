// quorvane-lsp on a document of 700 lines: the diagnostics after a change
// of one character (the figure that matters while typing: under 10 ms),
// and the memory with 20 such documents open (under 32 MB).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <string>

#include "lsp/server.h"

namespace {

using quorvane::lsp::json;

// 700 lines of the kinds a game has: assignments, PRINT with colours,
// conditions with jumps, loops, DATA, subroutines, a REM now and then.
std::string listing(int lines) {
  std::string s;
  for (int i = 1; i <= lines; ++i) {
    std::string n = std::to_string(i * 10);
    switch (i % 7) {
      case 0:
        s += n + " REM section " + std::to_string(i) + "\n";
        break;
      case 1:
        s += n + " LET score=score+" + std::to_string(i) + ": LET x=x+0.5*SIN (PI/4)\n";
        break;
      case 2:
        s += n + " PRINT AT 1," + std::to_string(i % 32) + ";\"\\#2Score: \";score;\"\\::\"\n";
        break;
      case 3:
        s += n + " IF score>" + std::to_string(i * 3) + " THEN GO SUB " + std::to_string(i * 10 + 30) + "\n";
        break;
      case 4:
        s += n + " FOR k=1 TO 10: BEEP .01,k: NEXT k\n";
        break;
      case 5:
        s += n + " DATA 1,2,3,BIN 1010,65536,1e3\n";
        break;
      case 6:
        s += n + " RETURN\n";
        break;
    }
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

// One character typed in the middle of the document, and the diagnostics
// it brings, written out as the server writes them.
void change_and_diagnose(benchmark::State& state) {
  std::size_t written = 0;
  quorvane::lsp::server s([&](const json& m) { written += quorvane::lsp::serialise(m).size(); });
  initialise(s);
  s.handle(open_message("file:///game.bas", listing(700)));
  int version = 1;
  for (auto _ : state) {
    ++version;
    std::string c = version % 2 ? "1" : "2";
    s.handle({{"jsonrpc", "2.0"},
              {"method", "textDocument/didChange"},
              {"params",
               {{"textDocument", {{"uri", "file:///game.bas"}, {"version", version}}},
                {"contentChanges",
                 {{{"range",
                    {{"start", {{"line", 350u}, {"character", 20u}}}, {"end", {{"line", 350u}, {"character", 21u}}}}},
                   {"text", c}}}}}}});
    s.idle();  // nothing more has come: the change is analysed
  }
  benchmark::DoNotOptimize(written);
}
BENCHMARK(change_and_diagnose)->Unit(benchmark::kMillisecond);

// Twenty documents of 700 lines open at once: the heap they hold and the
// process's peak resident size.
void twenty_documents(benchmark::State& state) {
  for (auto _ : state) {
    quorvane::lsp::server s([](const json&) {});
    initialise(s);
    std::string text = listing(700);
    for (int i = 0; i < 20; ++i) s.handle(open_message("file:///game" + std::to_string(i) + ".bas", text));
    struct mallinfo2 m = mallinfo2();
    state.counters["heap_MB"] = static_cast<double>(m.uordblks) / (1024 * 1024);
  }
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  state.counters["peak_rss_MB"] = static_cast<double>(r.ru_maxrss) / 1024;
}
BENCHMARK(twenty_documents)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
