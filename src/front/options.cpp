#include "front/options.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "convert/settings_check.h"
#include "core/chars.h"
#include "core/diag.h"
#include "core/limits.h"

namespace quorvane {

int option_scanner::next() {
  if (index_ >= argc_) return -1;
  const char* word = argv_[index_];
  if (word[0] != '-' || word[1] == '\0') return -1;

  int c = static_cast<unsigned char>(word[pos_]);
  const char* known = c == ':' ? nullptr : std::strchr(letters_, c);
  letter_ = c;
  if (c == '\0' || known == nullptr) return '?';
  if (known[1] == ':') {
    if (index_ == argc_ - 1) return ':';
    argument_ = argv_[index_ + 1];  // the whole next word, even "-x"
    pos_ = 1;
    index_ += 2;
    return c;
  }
  if (word[++pos_] == '\0') {
    pos_ = 1;
    ++index_;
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

static void option_a(command_line& cl, const char* arg) {
  if (arg[0] == '@') {
    if (std::strlen(arg + 1) > max_label) fatal("%s", autostart_label_length_message);
    cl.how.autostart_label = arg + 1;
    return;
  }
  long long v = number_arg(arg);
  if (!autostart_in_range(v)) fatal("%s", autostart_range_message);
  cl.how.autostart = static_cast<int>(v);
}

static void option_t(command_line& cl, const char* arg) {
  long long v = number_arg(arg);
  if (v >= 0 && v <= 2) {
    cl.how.form = static_cast<output_form>(v);
    cl.form_fixed = true;
  } else {
    cl.how.form = output_form::tap;
  }
}

[[noreturn]] static void missing_argument(int letter) {
  switch (letter) {
    case 'a':
      fatal("The `a' option takes a line number arg.\n");
    case 'i':
      fatal("The `i' option takes a line incr. arg.\n");
    case 'n':
      fatal("The `n' option takes a Spectrum filename arg.\n");
    case 'o':
      fatal("The `o' option takes a filename arg.\n");
    case 's':
      fatal("The `s' option takes a line number arg.\n");
    default:
      fatal("The `t' force the RAW[0], TAP[1] or TZX[2] format.\n");
  }
}

[[noreturn]] static void usage_and_fail() {
  usage_help();
  throw fatal_error(std::string());
}

command_line parse_options(int argc, char* const argv[]) {
  command_line cl;
  settings& how = cl.how;
  option_scanner opts(argc, argv, optstring);
  for (int c; (c = opts.next()) != -1;) {
    const char* arg = opts.argument();
    switch (c) {
      case 'a':
        option_a(cl, arg);
        break;
      case 'h':
        usage_and_fail();
      case 'i': {
        long long v = number_arg(arg);
        if (!label_step_in_range(v)) fatal("%s", label_step_range_message);
        how.label_step = static_cast<int>(v);
        break;
      }
      case 'l':
        how.labels = true;
        break;
      case 'n':
        how.name.assign(arg, strnlen(arg, max_name));
        break;
      case 'o':
        cl.outfile = arg;
        if (!cl.form_fixed) how.form = ends_in_tap(cl.outfile) ? output_form::tap : output_form::tzx;
        break;
      case 'r':
        how.form = output_form::raw;
        break;
      case 's': {
        long long v = number_arg(arg);
        if (!label_start_in_range(v)) fatal("%s", label_start_range_message);
        how.label_start = static_cast<int>(v);
        break;
      }
      case 't':
        option_t(cl, arg);
        break;
      case ':':
        missing_argument(opts.letter());
      default:
        fatal("Option `%c' not recognised.\n", opts.letter());
    }
  }
  if (opts.index() != argc - 1) usage_and_fail();
  cl.infile = argv[opts.index()];
  return cl;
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
