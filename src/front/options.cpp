/*
 * Turns the words of a command line into a command_line. parse_options draws letters from
 * option_scanner one at a time, and each case stores its value at once, so the order of options
 * can matter. The scan stops at the first word that is no option, and exactly one word must then
 * be left: the input file.
 */
#include "front/options.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/chars.h"
#include "core/diag.h"
#include "core/limits.h"
#include "core/settings_limits.h"

namespace quorvane {

// index_ and pos_ carry the scan between calls: "-lr" gives 'l', then 'r', and only then moves to
// the next word. A lone "-" ends the scan with index_ still on it, so it can be the input file. An
// error result does not advance, so the caller must stop there.
int option_scanner::next() {
  if (index_ >= args_.size()) return -1;
  std::string_view word = args_[index_];
  if (word.size() < 2 || word[0] != '-') return -1;

  int c = static_cast<unsigned char>(word[pos_]);
  // ':' is a marker in letters_, not an option, so it must not be found there. strchr also matches
  // the ending 0 byte, which is why c is tested for it below.
  const char* known = c == ':' ? nullptr : std::strchr(letters_, c);
  letter_ = c;
  if (c == '\0' || known == nullptr) return '?';
  if (known[1] == ':') {
    // letter_ is already set, so the caller can tell which option lacks its argument.
    if (index_ == args_.size() - 1) return ':';
    argument_ = args_[index_ + 1];  // the whole next word, even "-x"
    pos_ = 1;
    index_ += 2;
    return c;
  }
  if (++pos_ == word.size()) {
    pos_ = 1;
    ++index_;
  }
  return c;
}

// The option letters; a ':' marks one that takes an argument.
static const char optstring[] = "a:hi:ln:o:rs:t:";

// A numeric argument read as atoi reads it, but saturated well outside the
// range of an int, so that a huge value is simply out of range.
static long long number_arg(std::string_view arg) {
  // The cap is tested before each multiplication, so v stays below about 1.1e13 and cannot
  // overflow. Reading stops at the first non-digit: "12x" gives 12, and text without digits gives
  // 0.
  constexpr long long cap = 1LL << 40;
  std::size_t i = 0;
  // A view need not end in a 0 byte; reading one past its end stops the loops.
  auto at = [&](std::size_t k) { return k < arg.size() ? arg[k] : '\0'; };
  while (is_white(static_cast<unsigned char>(at(i)))) ++i;
  bool negative = at(i) == '-';
  if (at(i) == '-' || at(i) == '+') ++i;
  long long v = 0;
  for (; at(i) >= '0' && at(i) <= '9'; ++i)
    if (v < cap) v = v * 10 + (at(i) - '0');
  return negative ? -v : v;
}

static bool ends_in_tap(const std::string& name) {
  // The length test keeps the pointer inside the name; case is ignored, so "GAME.TAP" counts.
  return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".tap") == 0;
}

static void option_a(command_line& cl, std::string_view arg) {
  if (arg.starts_with('@')) {
    // The limit applies to the name without its '@'.
    if (arg.size() - 1 > max_label) fail(message_code::autostart_label_too_long);
    cl.how.autostart_label = arg.substr(1);
    return;
  }
  long long v = number_arg(arg);
  if (!autostart_in_range(v)) fail(message_code::autostart_out_of_range);
  cl.how.autostart = static_cast<int>(v);
}

static void option_t(command_line& cl, std::string_view arg) {
  long long v = number_arg(arg);
  if (v >= 0 && v <= 2) {
    cl.how.form = static_cast<output_form>(v);
    cl.form_fixed = true;
  } else {
    // Any other number picks TAP but leaves form_fixed alone, so a later -o may still choose the
    // form.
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
    // Only 't' is left among the letters that take an argument.
    default:
      fatal("The `t' force the RAW[0], TAP[1] or TZX[2] format.\n");
  }
}

[[noreturn]] static void usage_and_fail(std::FILE* usage) {
  usage_help(usage);
  // The usage text has said everything, so the exception carries no message.
  throw fatal_error(std::string());
}

command_line parse_options(io::program_args args, std::FILE* usage) {
  command_line cl;
  settings& how = cl.how;
  option_scanner opts(args, optstring);
  for (int c; (c = opts.next()) != -1;) {
    std::string_view arg = opts.argument();
    switch (c) {
      case 'a':
        option_a(cl, arg);
        break;
      case 'h':
        usage_and_fail(usage);
      case 'i': {
        long long v = number_arg(arg);
        if (!label_step_in_range(v)) fail(message_code::label_step_out_of_range);
        how.label_step = static_cast<int>(v);
        break;
      }
      case 'l':
        how.labels = true;
        break;
      case 'n':
        // A longer name is cut, not refused.
        how.name = arg.substr(0, max_name);
        break;
      case 'o':
        cl.outfile = arg;
        // The last option to set the form wins: "-r -o x.tap" ends as TAP, "-o x.tap -r" as raw.
        if (!cl.form_fixed) how.form = ends_in_tap(cl.outfile) ? output_form::tap : output_form::tzx;
        break;
      case 'r':
        how.form = output_form::raw;
        break;
      case 's': {
        long long v = number_arg(arg);
        if (!label_start_in_range(v)) fail(message_code::label_start_out_of_range);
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
  // Both no word left and more than one end here; an option's argument that took the last word
  // leaves none.
  if (opts.index() + 1 != args.size()) usage_and_fail(usage);
  cl.infile = args[opts.index()];
  return cl;
}

void usage_help(std::FILE* out) {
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
      out);
  std::fprintf(out, "        -o      specify output file (default `%s').\n", "out.tap");
  // The last line keeps its spelling ("ouput") and its trailing space:
  // the usage text is quorvane's own, byte for byte, and scripts match it.
  std::fputs(
      "        -r      output raw headerless file (default is .tap file).\n"
      "        -s      in labels mode, set starting line number (default 10).\n"
      "        -t      Set the ouput file format Raw[0], TAP[1] or TZX[2]. ",
      out);
}

}  // namespace quorvane
