// quorvane-run's emulator: how many emulated seconds a busy BASIC program
// runs in a second of wall time, and how long a 40 KB program tape takes
// to load and run.  Run by hand:
//   build/tests/bench/quorvane_run_bench
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quorvane/quorvane.h"
#include "spectrum/session.h"
#include "spectrum/statement_tally.h"

namespace {

std::vector<unsigned char> opense() {
  std::ifstream f("/usr/share/spectrum-roms/opense.rom", std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> tape_of(const std::string& listing) {
  quorvane::settings how;
  how.form = quorvane::output_form::tap;
  how.autostart = 1;
  return quorvane::convert(listing, how).output;
}

// Arithmetic, strings and a loop that never ends: the Z80 at full speed in
// the ROM's calculator and interpreter, the screen not drawn.
const char* const busy =
    "1 LET s=0: LET t$=\"\"\n"
    "2 FOR i=1 TO 100: LET s=s+SQR i*SIN i/(i+1): LET t$=STR$ s: NEXT i\n"
    "3 GO TO 2\n";

void BM_BusyBasic(benchmark::State& state) {
  std::vector<unsigned char> rom = opense(), tape = tape_of(busy);
  quorvane::spectrum::run_settings how;
  how.frames = 1500;  // 30 emulated seconds
  for (auto _ : state) {
    quorvane::spectrum::session s(rom, tape, "busy", how);
    benchmark::DoNotOptimize(s.run());
  }
  state.counters["emulated_s_per_s"] =
      benchmark::Counter(double(how.frames) / 50, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BusyBasic)->Unit(benchmark::kMillisecond);

// The same with every statement counted and timed, as --coverage and
// --profile count them: a stop of the machine at each statement start.
void BM_BusyBasicCounted(benchmark::State& state) {
  std::vector<unsigned char> rom = opense(), tape = tape_of(busy);
  quorvane::spectrum::run_settings how;
  how.frames = 1500;
  for (auto _ : state) {
    quorvane::spectrum::session s(rom, tape, "busy", how);
    quorvane::spectrum::statement_tally tally;
    s.observe([&](const quorvane::spectrum::statement_start& at) { tally.started(at); });
    benchmark::DoNotOptimize(s.run());
  }
  state.counters["emulated_s_per_s"] =
      benchmark::Counter(double(how.frames) / 50, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BusyBasicCounted)->Unit(benchmark::kMillisecond);

// A program of 40 KB of REM lines and a PRINT, loaded from its tape of
// standard blocks and run to its report: the boot, LOAD "" and the run.
std::string forty_kilobytes() {
  std::string listing = "1 PRINT \"loaded\"\n";
  for (int line = 2; listing.size() < 41000; ++line)
    listing += std::to_string(line) + " REM " + std::string(1000, 'x') + "\n";
  return listing + "9999 STOP\n";
}

void BM_Load40K(benchmark::State& state) {
  std::vector<unsigned char> rom = opense(), tape = tape_of(forty_kilobytes());
  for (auto _ : state) {
    quorvane::spectrum::session s(rom, tape, "big", {});
    benchmark::DoNotOptimize(s.run());
  }
  state.counters["tape_bytes"] = double(tape.size());
}
BENCHMARK(BM_Load40K)->Unit(benchmark::kMillisecond);

}  // namespace
