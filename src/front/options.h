// The command line of quorvane: the project's own option scanner and the
// options.
#pragma once

#include <string>

#include "quorvane/quorvane.h"

namespace quorvane {

// Reads option letters from the words of a command line.  Unlike the C
// library's getopt, an option's argument is always the whole next word,
// "--" is not special, words are never reordered and nothing is printed.
class option_scanner {
 public:
  option_scanner(int argc, char* const argv[], const char* letters) : argc_(argc), argv_(argv), letters_(letters) {}

  /// Reads one option: its letter, '?' for an unknown character, ':' for an
  /// option that needs an argument but stands in the last word, -1 at the end.
  int next();

  int index() const { return index_; }                // the word being scanned
  const char* argument() const { return argument_; }  // of the last option taking one
  int letter() const { return letter_; }              // the option character last read

 private:
  int argc_;
  char* const* argv_;
  const char* letters_;
  int index_ = 1;
  int pos_ = 1;  // position of the next letter inside argv[index_]
  const char* argument_ = nullptr;
  int letter_ = 0;
};

// What the command line asks for.
struct command_line {
  settings how;
  bool form_fixed = false;          // -t 0, 1 or 2 was given: -o no longer changes the form
  std::string outfile = "out.tap";  // "-" is standard output
  std::string infile;               // "-" is standard input
};

/// Reads the command line, or throws the message that ends the run (the
/// usage text is printed first where due).
command_line parse_options(int argc, char* const argv[]);

/// Prints the usage text on standard output.
void usage_help();

}  // namespace quorvane
