#include "front/options.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "front/diag.h"
#include "front/settings.h"
#include "translate/chars.h"

namespace quorvane {

int optind = 1;
const char* optarg = nullptr;
int optopt = 0;
static int optpos = 1;  // position of the next letter inside argv[optind]

void reset_getopt() {
  optind = 1;
  optpos = 1;
  optarg = nullptr;
  optopt = 0;
}

int getopt(int argc, char* const argv[], const char* optstring) {
  if (optind >= argc) return -1;
  const char* word = argv[optind];
  if (word[0] != '-' || word[1] == '\0') return -1;

  int c = static_cast<unsigned char>(word[optpos]);
  const char* spec = c == ':' ? nullptr : std::strchr(optstring, c);
  if (c == '\0' || spec == nullptr) {
    optopt = c;
    return '?';
  }
  optopt = c;
  if (spec[1] == ':') {
    if (optind == argc - 1) return ':';
    optarg = argv[optind + 1];  // the whole next word, even "-x"
    optpos = 1;
    optind += 2;
    return c;
  }
  if (word[++optpos] == '\0') {
    optpos = 1;
    ++optind;
  }
  return c;
}

// The option letters; a ':' marks one that takes an argument.
static const char optstring[] = "a:hi:ln:o:rs:t:";

// A numeric argument read as atoi reads it, but saturated well outside the
// range of an int, so that a huge value is simply out of range.
static long long number_arg(const char* s) {
  constexpr long long cap = 1LL << 40;
  while (is_white(static_cast<unsigned char>(*s))) ++s;
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  long long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s)
    if (v < cap) v = v * 10 + (*s - '0');
  return negative ? -v : v;
}

static bool ends_in_tap(const std::string& name) {
  return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".tap") == 0;
}

static void option_a(const char* arg) {
  if (arg[0] == '@') {
    if (std::strlen(arg + 1) > max_label) fatal("Auto-start label too long\n");
    startlabel = arg + 1;
    return;
  }
  long long v = number_arg(arg);
  if (v < 0 || v > 9999) fatal("Auto-start line must be in the range 0 to 9999.\n");
  startline = static_cast<int>(v);
}

static void option_t(const char* arg) {
  long long v = number_arg(arg);
  if (v >= 0 && v <= 2) {
    output_tap = static_cast<int>(v);
    fformat = 1;
  } else {
    output_tap = 1;
  }
}

[[noreturn]] static void missing_argument(int letter) {
  switch (letter) {
    case 'a': fatal("The `a' option takes a line number arg.\n");
    case 'i': fatal("The `i' option takes a line incr. arg.\n");
    case 'n': fatal("The `n' option takes a Spectrum filename arg.\n");
    case 'o': fatal("The `o' option takes a filename arg.\n");
    case 's': fatal("The `s' option takes a line number arg.\n");
    default: fatal("The `t' force the RAW[0], TAP[1] or TZX[2] format.\n");
  }
}

[[noreturn]] static void usage_and_fail() {
  usage_help();
  throw fatal_error("");
}

void parse_options(int argc, char* const argv[]) {
  startlabel.clear();
  for (int c; (c = getopt(argc, argv, optstring)) != -1;) {
    switch (c) {
      case 'a': option_a(optarg); break;
      case 'h': usage_and_fail();
      case 'i': {
        long long v = number_arg(optarg);
        if (v < 1 || v > 1000) fatal("Label line incr. must be in the range 1 to 1000.\n");
        autoincr = static_cast<int>(v);
        break;
      }
      case 'l': use_labels = 1; break;
      case 'n': speccy_filename.assign(optarg, strnlen(optarg, max_name)); break;
      case 'o':
        outfile = optarg;
        if (fformat == 0) output_tap = ends_in_tap(outfile) ? 1 : 2;
        break;
      case 'r': output_tap = 0; break;
      case 's': {
        long long v = number_arg(optarg);
        if (v < 0 || v > 9999) fatal("Label start line must be in the range 0 to 9999.\n");
        autostart = static_cast<int>(v);
        break;
      }
      case 't': option_t(optarg); break;
      case ':': missing_argument(optopt);
      default: fatal("Option `%c' not recognised.\n", optopt);
    }
  }
  if (optind != argc - 1) usage_and_fail();
  infile = argv[optind];
}

void usage_help() {
  std::fputs(
      "quorvane: converts a text listing into a ZX Spectrum BASIC program.\n"
      "\n"
      "usage: quorvane [-hlr] [-t 0|1|2] [-a line] [-i incr] [-n speccy_filename]\n"
      "                [-o output_file] [-s line] [input_file]\n"
      "\n"
      "        -a      set auto-start line of basic file (default none).\n"
      "        -h      give this usage help.\n"
      "        -i      in labels mode, set line number incr. (default 2).\n"
      "        -l      use labels rather than line numbers.\n"
      "        -n      set Spectrum filename (to be given in tape header).\n",
      stdout);
  std::printf("        -o      specify output file (default `%s').\n", "out.tap");
  std::fputs(
      "        -r      output raw headerless file (default is .tap file).\n"
      "        -s      in labels mode, set starting line number (default 10).\n"
      "        -t      Set the output file format Raw[0], TAP[1] or TZX[2]. ",
      stdout);
}

}  // namespace quorvane
