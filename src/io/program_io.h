// What every program of quorvane is given: its arguments, its standard
// streams and its files.  main hands in the process's own; the tests hand
// in streams of their own and call the same run.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::io {

/// The command line, args[0] the name the program was called by.
using program_args = std::span<const std::string_view>;

struct program_io {
  std::FILE* in = stdin;
  std::FILE* out = stdout;
  std::FILE* err = stderr;

  /// The whole file, or all of `in` for "-".  A failure is a fatal_error
  /// "NAME: reason\n".
  std::vector<unsigned char> read(const std::string& name) const;
  /// Writes bytes as the file through replace_file, or to `out` for "-".
  /// A failure is a fatal_error "NAME: reason\n".
  void write(const std::string& name, std::string_view bytes) const;
};

/// The entry of every program.  Returns the exit status.
using entry = int (*)(program_args args, program_io& io);

/// main's one line: run on argv with the process's streams.
int main_of(int argc, char** argv, entry run);

/// The project's version, as --version prints it after the name.
std::string_view version();

/// Answers -h and --help (usage on `out`) and --version ("NAME VERSION" on
/// `out`) when one of them is among the options, before any "--".  Returns
/// true when it answered; the program then returns 0.
bool answer_standard_options(program_args args, std::string_view name, std::string_view usage, program_io& io);

}  // namespace quorvane::io
