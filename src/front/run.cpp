#include "front/run.h"

#include <cstdio>

#include "front/buffers.h"
#include "front/diag.h"
#include "front/driver.h"
#include "front/labels.h"
#include "front/options.h"
#include "front/settings.h"
#include "tape/write_program.h"

namespace quorvane {

static std::FILE* open_input() {
  if (infile == "-") return stdin;
  std::FILE* f = std::fopen(infile.c_str(), "r");
  if (!f) fatal("[Aborted] Couldn't open \"%s\" input file.\n", infile.c_str());
  return f;
}

// The output is opened only once the whole input has been translated, so an
// error never leaves a partly written file behind.
static void convert() {
  std::FILE* in = open_input();
  std::size_t len;
  try {
    len = translate_input(in);
  } catch (...) {
    if (in != stdin) std::fclose(in);
    throw;
  }
  if (in != stdin) std::fclose(in);
  write_program(filebuf.data(), len);
}

int run(int argc, char* const argv[]) {
  try {
    reset_settings();
    reset_getopt();
    reset_labels();
    parse_options(argc, argv);
    convert();
    return 0;
  } catch (const fatal_error& e) {
    std::fputs(e.what(), stderr);
    return 1;
  }
}

}  // namespace quorvane
