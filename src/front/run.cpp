#include "front/run.h"

#include <cstdio>
#include <filesystem>

#include "core/diag.h"
#include "front/options.h"

namespace quorvane {

static std::FILE* open_input(const std::string& name) {
  if (name == "-") return stdin;
  std::FILE* f = std::fopen(name.c_str(), "r");
  if (!f) fatal("[Aborted] Couldn't open \"%s\" input file.\n", name.c_str());
  return f;
}

static conversion convert_input(const command_line& cl) {
  std::FILE* in = open_input(cl.infile);
  warning_sink to_stderr = [](const message& m) { std::fputs(m.text.c_str(), stderr); };
  conversion result = convert(in, cl.infile, cl.how, to_stderr);
  if (in != stdin) std::fclose(in);
  if (!result.ok) throw fatal_error(result.error);
  return result;
}

// The output is opened only once the whole input has been translated, so an
// error never leaves a partly written file behind.
static void write_output(const std::string& name, const std::vector<unsigned char>& bytes) {
  bool to_stdout = name == "-";
  std::FILE* out = to_stdout ? stdout : std::fopen(name.c_str(), "wb");
  if (!out) fatal("Couldn't open output file.\n");
  std::error_code ec;
  bool regular = !to_stdout && std::filesystem::is_regular_file(name, ec);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = (to_stdout ? std::fflush(out) == 0 && !std::ferror(out) : std::fclose(out) == 0) && ok;
  if (!ok) {
    // A cut-off tape must not be taken for a good one.
    if (regular) std::remove(name.c_str());
    fatal("Couldn't write output file.\n");
  }
  std::fprintf(stderr, "\"%s\" : Compiled.\n", name.c_str());
}

int run(int argc, char* const argv[]) {
  try {
    command_line cl = parse_options(argc, argv);
    write_output(cl.outfile, convert_input(cl).output);
    return 0;
  } catch (const fatal_error& e) {
    std::fputs(e.what(), stderr);
    return 1;
  }
}

}  // namespace quorvane
