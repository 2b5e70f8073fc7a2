#include "list/options.h"

#include <cstring>

#include "core/diag.h"

namespace quorvane::list {

const char* usage() {
  return "quorvane-list: lists a ZX Spectrum BASIC program from a TAP, TZX or raw image\n"
         "\n"
         "usage: quorvane-list [-hr] [-p number] [-n name] [-o output_file] input_file\n"
         "\n"
         "        -h      give this usage help.\n"
         "        -n      list the program with this tape name.\n"
         "        -o      write the listing to this file (default standard output).\n"
         "        -p      list the program with this number on the tape (1 is the first).\n"
         "        -r      read the input as a raw program image, whatever it looks like.\n"
         "The input file \"-\" is standard input.  Exit status: 0 listed, 2 listed with\n"
         "warnings about what the listing cannot express, 1 error.\n";
}

options parse_options(int argc, char* const argv[]) {
  options o;
  int k = 1;
  for (; k < argc && argv[k][0] == '-' && argv[k][1]; ++k) {
    const char* w = argv[k];
    if (std::strlen(w) != 2) fatal("Option `%s' not recognised.\n", w);
    char letter = w[1];
    if (letter == 'h') {
      o.help = true;
      return o;
    }
    if (letter == 'r') {
      o.force_raw = true;
      continue;
    }
    if (letter != 'n' && letter != 'o' && letter != 'p') fatal("Option `%s' not recognised.\n", w);
    if (k + 1 == argc) fatal("The `%c' option takes an argument.\n", letter);
    const char* arg = argv[++k];
    if (letter == 'n') {
      o.program_name = arg;
      o.by_name = true;
    } else if (letter == 'o') {
      o.output = arg;
    } else {
      char* end = nullptr;
      long n = std::strtol(arg, &end, 10);
      if (end == arg || *end || n < 1 || n > 65535)
        fatal("The `p' option takes a program number, 1 for the first.\n");
      o.program_number = static_cast<int>(n);
    }
  }
  if (argc - k != 1) fatal("%s", usage());
  o.input = argv[k];
  return o;
}

}  // namespace quorvane::list
