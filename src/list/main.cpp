// quorvane-list: a tape or program image in, its BASIC program out as a
// listing that quorvane converts back into the same bytes.
#include <cstdio>
#include <iostream>
#include <vector>

#include "core/diag.h"
#include "list/listing.h"
#include "list/options.h"
#include "list/tape_read.h"

namespace {

using namespace quorvane;
using namespace quorvane::list;

std::vector<unsigned char> read_input(const std::string& name) {
  std::FILE* f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (!f) fatal("Couldn't open \"%s\" input file.\n", name.c_str());
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  bool failed = std::ferror(f);
  if (f != stdin) std::fclose(f);
  if (failed) fatal("Couldn't read \"%s\".\n", name.c_str());
  return bytes;
}

const program& choose(const tape& t, const options& o) {
  if (o.by_name) {
    for (const program& p : t.programs) {
      std::string shown = p.name.substr(0, p.name.find_last_not_of(' ') + 1);
      if (shown == o.program_name || p.name == o.program_name) return p;
    }
    fatal("no program named \"%s\" on the tape\n", o.program_name.c_str());
  }
  int n = o.program_number ? o.program_number : 1;
  if (n > static_cast<int>(t.programs.size()))
    fatal("no program %d on the tape, which holds %zu\n", n, t.programs.size());
  return t.programs[static_cast<std::size_t>(n - 1)];
}

int run(int argc, char* const argv[]) {
  options o = parse_options(argc, argv);
  if (o.help) {
    std::fputs(usage(), stdout);
    return 0;
  }
  tape t = read_tape(read_input(o.input), o.force_raw, std::cerr);
  const program& p = choose(t, o);
  if (t.programs.size() > 1)
    std::cerr << "note: the tape holds " << t.programs.size() << " programs; listing number " << p.number << "\n";
  if (!p.fault.empty()) throw fatal_error(p.fault);
  listing l = list_program(p, t.form, std::cerr);
  // The output is opened last, so that a failed run leaves no partial file.
  std::FILE* out = o.output == "-" ? stdout : std::fopen(o.output.c_str(), "wb");
  if (!out) fatal("Couldn't open output file.\n");
  std::fwrite(l.text.data(), 1, l.text.size(), out);
  if (out != stdout) std::fclose(out);
  return l.warnings ? 2 : 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  try {
    return run(argc, argv);
  } catch (const fatal_error& e) {
    std::fputs(e.what(), stderr);
    return 1;
  }
}
