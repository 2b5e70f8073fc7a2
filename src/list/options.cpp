#include "list/options.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/diag.h"

namespace quorvane::list {

const char* usage() {
  return "quorvane-list: lists a ZX Spectrum BASIC program from a TAP, TZX or raw image\n"
         "\n"
         "usage: quorvane-list [-hrR] [-a | -c | -p number | -n name] [-o output_file] input_file\n"
         "\n"
         "        -a      list every program of the tape, one after the other.\n"
         "        -c      print a catalogue of every block of the tape.\n"
         "        -h      give this usage help (also --help).\n"
         "        -n      list the program with this tape name.\n"
         "        -o      write the listing to this file (default standard output).\n"
         "        -p      list the program with this number on the tape (1 is the first).\n"
         "        -r      read the input as a raw program image, whatever it looks like.\n"
         "        -R      readable: numbers as their digits, even where the ROM stored them\n"
         "                with another rounding, and as the value their hidden form holds\n"
         "                where it differs (the rebuilt program is then not exact).\n"
         "        --version  print the version.\n"
         "The input file \"-\" is standard input.  Exit status: 0 listed, and the listing\n"
         "rebuilds the program exactly; 2 listed, but not exactly; 1 error, nothing listed.\n";
}

namespace {

// The options that choose what is listed: at most one of them.
constexpr std::string_view choosing = "acnp";

class parser {
 public:
  options run(io::program_args args) {
    std::vector<std::string> files;
    bool only_files = false;
    for (std::size_t k = 1; k < args.size() && !o_.help && !o_.version; ++k) {
      std::string_view w = args[k];
      if (only_files || w.size() < 2 || w[0] != '-') {
        files.emplace_back(w);
      } else if (w == "--") {
        only_files = true;
      } else if (w == "--help") {
        o_.help = true;
      } else if (w == "--version") {
        o_.version = true;
      } else if (w[1] == '-') {
        fatal("Option `%s' not recognised.\n", std::string(w).c_str());
      } else {
        k = letters(w, args, k);
      }
    }
    if (o_.help || o_.version) return o_;
    if (o_.catalogue && o_.force_raw)
      fatal("The `c' and `r' options cannot be given together: a raw image has no blocks.\n");
    if (files.size() != 1) fatal("%s", usage());
    o_.input = files[0];
    return o_;
  }

 private:
  options o_;
  char chosen_ = 0;

  // The letters of one word from its second character on; an option that
  // takes an argument takes the rest of the word or else the next word.
  // Returns the index of the last word used.
  std::size_t letters(std::string_view w, io::program_args args, std::size_t k) {
    for (std::size_t i = 1; i < w.size(); ++i) {
      char letter = w[i];
      choose(letter);
      switch (letter) {
        case 'h':
          o_.help = true;
          return k;
        case 'r':
          o_.force_raw = true;
          continue;
        case 'R':
          o_.readable = true;
          continue;
        case 'a':
          o_.every = true;
          continue;
        case 'c':
          o_.catalogue = true;
          continue;
        case 'n':
        case 'o':
        case 'p':
          break;
        default:
          fatal("Option `-%c' not recognised.\n", letter);
      }
      std::string arg;
      if (i + 1 < w.size())
        arg = w.substr(i + 1);
      else if (k + 1 < args.size())
        arg = args[++k];
      else
        fatal("The `%c' option takes an argument.\n", letter);
      argument(letter, arg);
      return k;
    }
    return k;
  }

  void choose(char letter) {
    if (choosing.find(letter) == std::string_view::npos) return;
    if (chosen_ && chosen_ != letter)
      fatal("The `%c' and `%c' options cannot be given together: each chooses what is listed.\n", chosen_, letter);
    chosen_ = letter;
  }

  void argument(char letter, const std::string& arg) {
    if (letter == 'n') {
      o_.program_name = arg;
      o_.by_name = true;
    } else if (letter == 'o') {
      o_.output = arg;
    } else {
      char* end = nullptr;
      long n = std::strtol(arg.c_str(), &end, 10);
      if (end == arg.c_str() || *end || n < 1 || n > 65535)
        fatal("The `p' option takes a program number, 1 for the first.\n");
      o_.program_number = static_cast<int>(n);
    }
  }
};

}  // namespace

options parse_options(io::program_args args) { return parser().run(args); }

}  // namespace quorvane::list
