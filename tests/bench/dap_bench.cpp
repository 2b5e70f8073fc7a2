// quorvane-dap: how fast a continue runs with breakpoints set that do not
// stop (each statement of their lines asks its condition), and how long a
// step and a variables request take to answer.  Run by hand:
//   build/tests/bench/quorvane_dap_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dap/adapter.h"
#include "io/program_io.h"

namespace {

using quorvane::dap::json;

// The busy program of quorvane-run's benchmark.
const char* const busy =
    "1 LET s=0: LET t$=\"\"\n"
    "2 FOR i=1 TO 100: LET s=s+SQR i*SIN i/(i+1): LET t$=STR$ s: NEXT i\n"
    "3 GO TO 2\n";

std::string listing_file() {
  static const std::string name = [] {
    std::string path = "/tmp/quorvane-dap-bench.bas";
    std::ofstream(path) << busy;
    return path;
  }();
  return name;
}

struct session {
  quorvane::io::program_io io;
  quorvane::dap::adapter a{[](const std::string& m) {
                             if (std::getenv("DAP_BENCH_SHOW")) std::fprintf(stderr, "%.200s\n", m.c_str());
                           },
                           io};
  int seq = 1;

  void ask(const char* command, json arguments = json::object()) {
    a.handle({{"seq", seq++}, {"type", "request"}, {"command", command}, {"arguments", arguments}});
  }
  explicit session(json breakpoints) {
    ask("initialize");
    ask("launch", {{"program", listing_file()}, {"rom", "/usr/share/spectrum-roms/opense.rom"}});
    ask("setBreakpoints", {{"source", {{"path", listing_file()}}}, {"breakpoints", breakpoints}});
    ask("configurationDone");
  }
  void run_until_stopped() {
    while (a.running()) a.run_slice();
  }
};

// 1500 frames, 30 emulated seconds, a slice of frames at a time as the
// adapter runs between messages.
void BM_ContinueWithBreakpoints(benchmark::State& state) {
  constexpr int slices = 500;  // of three frames
  for (auto _ : state) {
    session s(json::array({{{"line", 2}, {"condition", "s < -1"}}, {{"line", 3}, {"condition", "t$ = \"never\""}}}));
    for (int i = 0; i < slices && s.a.running(); ++i) s.a.run_slice();
  }
  state.counters["emulated_s_per_s"] =
      benchmark::Counter(double(slices * 3) / 50, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ContinueWithBreakpoints)->Unit(benchmark::kMillisecond);

// A next at a breakpoint in the loop: the request and the run to the
// next statement.
void BM_Step(benchmark::State& state) {
  session s(json::array({{{"line", 2}}}));
  s.run_until_stopped();
  for (auto _ : state) {
    s.ask("next", {{"threadId", 1}});
    s.run_until_stopped();
  }
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

// The program's variables at a stop.
void BM_Variables(benchmark::State& state) {
  session s(json::array({{{"line", 3}}}));
  s.run_until_stopped();
  for (auto _ : state) s.ask("variables", {{"variablesReference", 1}});
}
BENCHMARK(BM_Variables)->Unit(benchmark::kMicrosecond);

}  // namespace
