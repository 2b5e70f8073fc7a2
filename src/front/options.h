// The command line: the project's own option scanner and the options.
#pragma once

namespace quorvane {

// Scanner state.  Unlike the C library's scanner of the same name, an
// option's argument is always the whole next word, "--" is not special,
// words are never reordered and nothing is printed.
extern int optind;          // index of the word being scanned
extern const char* optarg;  // argument word of the last option taking one
extern int optopt;          // the option character last read

/// Resets the scanner to the first argument word.
void reset_getopt();

/// Reads one option: its letter, '?' for an unknown character, ':' for an
/// option that needs an argument but stands in the last word, -1 at the end.
int getopt(int argc, char* const argv[], const char* optstring);

/// Fills the settings and infile from the command line, or throws the
/// message that ends the run (the usage text is printed first where due).
void parse_options(int argc, char* const argv[]);

/// Prints the usage text on standard output.
void usage_help();

}  // namespace quorvane
