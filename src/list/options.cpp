/*
 * Turns the arguments into one options value, or ends in a usage error. The scanner splits them by
 * option_table; for each option parser first checks with choose() that it does not clash with an
 * earlier one, then stores it with set(). Rules about the command line as a whole wait until every
 * argument has been seen, so the order of options does not matter.
 */
#include "list/options.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/diag.h"
#include "io/messages.h"
#include "io/options.h"

namespace quorvane::list {

// Kept by hand: a new option needs its line here, an entry in option_table and a case in set().
const char* usage() {
  return "quorvane-list: lists a ZX Spectrum BASIC program from a TAP, TZX or raw image\n"
         "\n"
         "usage: quorvane-list [-hrR] [-a | -c | -p number | -n name] [-o output_file] input_file\n"
         "\n"
         "        -a, --all        list every program of the tape, one after the other.\n"
         "        -c, --catalogue  print a catalogue of every block of the tape.\n"
         "        -h, --help       give this usage help.\n"
         "        -n, --name       list the program with this tape name.\n"
         "        -o, --output     write the listing to this file (default standard output).\n"
         "        -p, --program    list the program with this number on the tape (1 is the first).\n"
         "        -r, --raw        read the input as a raw program image, whatever it looks like.\n"
         "        -R, --readable   numbers as their digits, even where the ROM stored them\n"
         "                         with another rounding, and as the value their hidden form\n"
         "                         holds where it differs (the rebuilt program is then not exact).\n"
         "        --exact          status 1 when the listing does not rebuild the program exactly.\n"
         "        --version        print the version.\n"
         "The input file \"-\" is standard input; \"--\" ends the options.  Exit status: 0 listed\n"
         "(warnings say where the listing does not rebuild the program exactly); 1 the input\n"
         "is at fault, nothing listed; 2 nothing tried: usage, a file that cannot be read or written.\n";
}

namespace {

constexpr char program[] = "quorvane-list";

// The options that choose what is listed: at most one of them.
constexpr std::string_view choosing = "acnp";

// Good for one command line, as o_ and chosen_ carry over from option to option.
class parser {
 public:
  options run(io::program_args args) {
    std::vector<std::string> files;
    io::option_scanner scan(program, args, option_table);
    for (io::scanned s; scan.next(s);) {
      // No option means a plain argument, a file name; they are collected and counted after the
      // loop.
      if (!s.opt) {
        files.emplace_back(s.argument);
        continue;
      }
      choose(s.opt->letter);
      set(s.opt->letter, std::string(s.argument));
    }
    // -r is not among the choosing letters, since it may go with -a, -n or -p; only -c rules it
    // out.
    if (o_.catalogue && o_.force_raw)
      io::usage_failure(program, "-c and -r cannot be given together: a raw image has no blocks");
    if (files.size() != 1) throw io::cannot_try(usage());
    o_.input = files[0];
    return o_;
  }

 private:
  options o_;
  // The choosing letter met so far, 0 while there is none.
  char chosen_ = 0;

  void choose(char letter) {
    // The 0 letter of --exact is not found here, as a string_view leaves out the literal's final
    // zero byte.
    if (choosing.find(letter) == std::string_view::npos) return;
    // Repeating a letter is allowed and the last value stays: -p 2 -p 3 gives 3, while -a -p 2 is
    // refused.
    if (chosen_ && chosen_ != letter)
      io::usage_failure(program, std::string("-") + chosen_ + " and -" + letter +
                                     " cannot be given together: each chooses what is listed");
    chosen_ = letter;
  }

  void set(char letter, const std::string& arg) {
    switch (letter) {
      case 'r':
        o_.force_raw = true;
        break;
      case 'R':
        o_.readable = true;
        break;
      case 'a':
        o_.every = true;
        break;
      case 'c':
        o_.catalogue = true;
        break;
      case 'n':
        o_.program_name = arg;
        // A flag of its own, so that an empty name still counts as a request by name.
        o_.by_name = true;
        break;
      case 'o':
        o_.output = arg;
        break;
      case 'p':
        o_.program_number = program_number(arg);
        break;
      case 0:  // --exact
        o_.exact = true;
        break;
    }
  }

  // Zero is refused because program_number 0 in options means that -p was not given.
  static int program_number(const std::string& arg) {
    char* end = nullptr;
    long n = std::strtol(arg.c_str(), &end, 10);
    // "2x" stops at the x and "" reads no digits, so both fail. A number too big for long comes
    // back as its limit and fails the range test.
    if (end == arg.c_str() || *end || n < 1 || n > 65535)
      io::usage_failure(program, "-p takes a program number, 1 for the first, not \"" + arg + "\"");
    return static_cast<int>(n);
  }
};

}  // namespace

// The last field says whether the option takes an argument. Letter 0 marks an option with only a
// long name; set() knows --exact by it, so a second such option could not be told apart.
const io::option option_table[] = {
    {'a', "all", false},    {'c', "catalogue", false}, {'n', "name", true},      {'o', "output", true},
    {'p', "program", true}, {'r', "raw", false},       {'R', "readable", false}, {0, "exact", false},
};

options parse_options(io::program_args args) { return parser().run(args); }

}  // namespace quorvane::list
