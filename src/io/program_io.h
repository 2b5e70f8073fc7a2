// What every program of quorvane is given: its arguments, its standard
// streams and its files.  main hands in the process's own; the tests hand
// in streams of their own and call the same run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "io/files.h"

namespace quorvane::io {

/// The command line, args[0] the name the program was called by.
using program_args = std::span<const std::string_view>;

struct program_io {
  std::FILE* in = stdin;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  /// The program's name for its messages ("quorvane-run"), set by a
  /// companion's run: a failure of read or write then reads
  /// "PROGRAM: FILE: reason".  Empty, the message starts at FILE.
  std::string_view program = {};
  /// Every file this run has read (the listing, tape parts, the ROM, key
  /// files, standard input when it is a file), by device and inode.
  read_files inputs = {};

  /// The whole file, or all of `in` for "-", recorded among the inputs.
  /// A failure is a fatal_error "[PROGRAM: ]NAME: reason\n" (standard
  /// input named <stdin>).
  std::vector<unsigned char> read(const std::string& name);
  /// The same for a file that holds at most `limit` bytes: a longer one
  /// (or a device that never ends) is a fatal_error "[PROGRAM: ]NAME: more
  /// than LIMIT bytes", read no further.
  std::vector<unsigned char> read(const std::string& name, std::size_t limit);
  /// Opens the file to be read as a stream ("-": `in` itself), recorded
  /// among the inputs; nullptr with errno set when it cannot be opened.
  /// close_read closes it.
  std::FILE* open(const std::string& name);
  /// Records a file that a library reads by its name.
  void note_input(const std::string& name);

  /// Refuses an output over any file the run has read, under whatever
  /// name or link: a fatal_error "[PROGRAM: ]The output file "NAME" is
  /// the input file; it is left as it is.\n".  "-" (standard output) is
  /// never refused.  A program with several outputs calls it for each of
  /// them, once its inputs are read and before the first is written, so
  /// that a refused run writes nothing.
  void refuse_over_input(const std::string& output) const;
  /// Writes bytes as the file through replace_file, or to `out` for "-",
  /// after refuse_over_input.  A failure is a fatal_error
  /// "[PROGRAM: ]NAME: reason\n" (standard output named <stdout>).
  void write(const std::string& name, std::string_view bytes) const;
  /// Writes bytes as the file that was read, the one output a user asks to
  /// go over its input (quorvane-renumber --in-place); write's failures.
  void write_over_input(const std::string& name, std::string_view bytes) const;
  /// Refuses to write output over input ("-" for either is a stream): the
  /// output would destroy what it is made from.  A fatal_error naming it,
  /// without the program's name (the converter's own message).
  void refuse_output_over_input(const std::string& input, const std::string& output) const;
};

/// The entry of every program.  Returns the exit status.
using entry = int (*)(program_args args, program_io& io);

/// main's one line: run on argv with the process's streams.
int main_of(int argc, char** argv, entry run);

/// The project's version, as --version prints it after the name.
std::string_view version();

/// -h and --help: the usage text on `out`.  Returns 0, the exit status.
int answer_help(const program_io& io, std::string_view usage);
/// --version: "NAME VERSION" on `out`.  Returns 0, the exit status.
int answer_version(const program_io& io, std::string_view name);

/// Answers -h and --help (usage on `out`) and --version ("NAME VERSION" on
/// `out`) when one of them is among the options, before any "--", for a
/// program whose own scanner does not.  taking_argument names the options
/// that take the next word as their argument ("-o", "--title"): -h behind
/// one of them is that argument, not a question.  Returns true when it
/// answered; the program then returns 0.
bool answer_standard_options(program_args args, std::string_view name, std::string_view usage, program_io& io,
                             std::span<const std::string_view> taking_argument);
inline bool answer_standard_options(program_args args, std::string_view name, std::string_view usage, program_io& io,
                                    std::initializer_list<std::string_view> taking_argument = {}) {
  return answer_standard_options(args, name, usage, io, std::span(taking_argument.begin(), taking_argument.size()));
}

/// An ostream onto a C stream, for the parts of a program that report on
/// an ostream: they write to program_io's `err` through it.
class file_ostream : public std::ostream {
 public:
  explicit file_ostream(std::FILE* f) : std::ostream(nullptr), buf_(f) { rdbuf(&buf_); }

 private:
  struct to_file : std::streambuf {
    explicit to_file(std::FILE* stream) : f(stream) {}
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    std::FILE* f;
  };
  to_file buf_;
};

}  // namespace quorvane::io
