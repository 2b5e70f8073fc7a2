// The command line of quorvane: the project's own option scanner and the
// options.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "io/program_io.h"
#include "quorvane/quorvane.h"

namespace quorvane {

// Reads option letters from the words of a command line.  Unlike the C
// library's getopt, an option's argument is always the whole next word,
// "--" is not special, words are never reordered and nothing is printed.
class option_scanner {
 public:
  option_scanner(io::program_args args, const char* letters) : args_(args), letters_(letters) {}

  /// Reads one option: its letter, '?' for an unknown character, ':' for an
  /// option that needs an argument but stands in the last word, -1 at the end.
  int next();

  std::size_t index() const { return index_; }             // the word being scanned
  std::string_view argument() const { return argument_; }  // of the last option taking one
  int letter() const { return letter_; }                   // the option character last read

 private:
  io::program_args args_;
  const char* letters_;
  std::size_t index_ = 1;
  std::size_t pos_ = 1;  // position of the next letter inside args_[index_]
  std::string_view argument_;
  int letter_ = 0;
};

// What the command line asks for.
struct command_line {
  settings how;
  bool form_fixed = false;          // -t 0, 1 or 2 was given: -o no longer changes the form
  std::string outfile = "out.tap";  // "-" is standard output
  std::string infile;               // "-" is standard input
};

/// Reads the command line (args[0] the program's name), or throws the
/// message that ends the run (the usage text is printed on usage first
/// where due).
command_line parse_options(io::program_args args, std::FILE* usage);

/// Prints the usage text.
void usage_help(std::FILE* out);

}  // namespace quorvane
