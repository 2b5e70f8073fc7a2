// A fuzz target without libFuzzer: runs LLVMFuzzerTestOneInput once on
// each file named on the command line, so that every build (any compiler,
// plain or under the sanitizers) replays the inputs of earlier findings as
// ctest tests.  A finding shows as a failed check (abort) or a sanitizer
// report, as under the fuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  for (int i = 1; i < argc; ++i) {
    std::ifstream f(argv[i], std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "replay: cannot read %s\n", argv[i]);
      return 1;
    }
    std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A copy of its own, as libFuzzer gives: reading past it is a finding.
    std::vector<std::uint8_t> exact(input.begin(), input.end());
    LLVMFuzzerTestOneInput(exact.data(), exact.size());
    std::printf("replayed %s (%zu bytes)\n", argv[i], exact.size());
  }
  return argc > 1 ? 0 : 1;
}
