#include "support/in_process.h"

#include <cstdio>
#include <cstdlib>

#include "front/run.h"

namespace test {
namespace {

// What was written to a stream of open_memstream, once it is closed.
struct memory_stream {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&data, &size);

  std::string close() {
    std::fclose(f);
    std::string text(data, size);
    std::free(data);
    return text;
  }
};

}  // namespace

result run_in_process(quorvane::io::entry run, const std::vector<std::string>& args, std::string_view input) {
  std::vector<std::string_view> words(args.begin(), args.end());
  // Standard input a file in memory: seekable, as a listing redirected from
  // a file is.
  std::string in_bytes(input);
  std::FILE* in = fmemopen(in_bytes.data(), in_bytes.size(), "r");
  memory_stream out, err;
  quorvane::io::program_io io{in, out.f, err.f};
  result r;
  r.status = run(words, io);
  std::fclose(in);
  r.out = out.close();
  r.err = err.close();
  return r;
}

result run_in_process(const std::vector<std::string>& args, std::string_view input) {
  std::vector<std::string> words{"quorvane"};
  words.insert(words.end(), args.begin(), args.end());
  return run_in_process(quorvane::run, words, input);
}

}  // namespace test
