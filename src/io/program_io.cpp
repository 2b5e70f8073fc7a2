/*
 * Gives a program its reads, writes and standard answers, throwing failures for the program or
 * main_of to print. Regular files opened through open are entered in inputs, and write checks its
 * target against that set, so inputs must be opened or noted before the output is written.
 * write_over_input makes no such check.
 */
#include "io/program_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "core/diag.h"
#include "io/files.h"
#include "io/messages.h"

#ifndef QUORVANE_VERSION
#error "QUORVANE_VERSION is set by the build"
#endif

namespace quorvane::io {
namespace {

[[noreturn]] void fail_on(std::string_view program, const std::string& name, int error) {
  throw cannot_try(program, name, std::strerror(error));
}

}  // namespace

std::FILE* program_io::open(const std::string& name) {
  std::FILE* f = open_read(name, in);
  if (f) inputs.add(f);
  return f;
}

void program_io::note_input(const std::string& name) {
  if (name == "-")
    inputs.add(in);
  else
    inputs.add(name);
}

std::vector<unsigned char> program_io::read(const std::string& name) { return read(name, SIZE_MAX); }

std::vector<unsigned char> program_io::read(const std::string& name, std::size_t limit) {
  std::string shown = name == "-" ? "<stdin>" : name;
  std::FILE* f = open(name);
  // open does nothing more after a failed fopen, so errno still holds the reason.
  if (!f) fail_on(program, shown, errno);
  std::vector<unsigned char> bytes;
  int error = read_all(f, bytes, limit);
  // Closed before the error is looked at, so that neither throw below leaves the file open.
  close_read(f, in);
  // Only with a limit does EFBIG mean that more bytes followed; without one it is an ordinary read
  // error.
  if (error == EFBIG && limit != SIZE_MAX)
    throw cannot_try(program, shown, "more than " + std::to_string(limit) + " bytes");
  if (error) fail_on(program, shown, error);
  return bytes;
}

void program_io::refuse_over_input(const std::string& output) const {
  // An output that does not exist yet has no identity to match, so it is let through.
  if (output == "-" || !inputs.holds(output)) return;
  throw cannot_try(program, "The output file \"" + output + "\" is the input file; it is left as it is.");
}

void program_io::write(const std::string& name, std::string_view bytes) const {
  refuse_over_input(name);
  write_over_input(name, bytes);
}

void program_io::write_over_input(const std::string& name, std::string_view bytes) const {
  // opened needs no test here, since a failure to open also puts its errno in error.
  write_result r = name == "-" ? write_stream(out, bytes) : replace_file(name, bytes);
  if (r.error) fail_on(program, name == "-" ? "<stdout>" : name, r.error);
}

// Compares the two files directly, without inputs, so it works before the input has been opened,
// as run calls it.
void program_io::refuse_output_over_input(const std::string& input, const std::string& output) const {
  if (output == "-") return;
  if (input == "-" ? same_file(in, output) : same_file(input, output))
    fatal("The output file \"%s\" is the input file; it is left as it is.\n", output.c_str());
}

int main_of(int argc, char** argv, entry run) {
  std::vector<std::string_view> args(argv, argv + argc);
  program_io io;
  try {
    return run(args, io);
  } catch (const fatal_error& e) {
    // A program catches its own errors; this is the last net.
    std::fputs(e.what(), io.err);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(io.err, "%s: %s\n", argv[0], e.what());
    return 1;
  }
}

std::string_view version() { return QUORVANE_VERSION; }

int answer_help(const program_io& io, std::string_view usage) {
  std::fwrite(usage.data(), 1, usage.size(), io.out);
  return 0;
}

int answer_version(const program_io& io, std::string_view name) {
  // A view need not end in a NUL, so its length is given as the precision.
  std::fprintf(io.out, "%.*s %.*s\n", int(name.size()), name.data(), int(version().size()), version().data());
  return 0;
}

// Words are compared whole, so -h inside a group such as -vh is not seen by this form.
bool answer_standard_options(program_args args, std::string_view name, std::string_view usage, program_io& io,
                             std::span<const std::string_view> taking_argument) {
  for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] == "-h" || args[i] == "--help") {
      answer_help(io, usage);
      return true;
    }
    if (args[i] == "--version") {
      answer_version(io, name);
      return true;
    }
    // The argument of such an option is skipped, whatever it says.
    if (std::find(taking_argument.begin(), taking_argument.end(), args[i]) != taking_argument.end()) ++i;
  }
  return false;
}

std::ostream::int_type file_ostream::to_file::overflow(int_type c) {
  // An eof argument brings no character to write; not_eof returns a value that counts as success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return std::fputc(c, f) == EOF ? traits_type::eof() : c;
}

std::streamsize file_ostream::to_file::xsputn(const char* s, std::streamsize n) {
  // A short count is passed on, which the stream takes as a failed write.
  return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), f));
}

}  // namespace quorvane::io
