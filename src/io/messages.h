// What every companion says and the status it ends with: one table of exit
// statuses and one form of message, so that the programs read as one tool.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/diag.h"

namespace quorvane::io {

/// The exit statuses of every companion.  quorvane-run adds endings of
/// its own above these.
enum exit_status : int {
  done = 0,            // the job was done; warnings may have been printed
  input_at_fault = 1,  // errors in the input: nothing or not all was done
  not_tried = 2,       // usage, a file that cannot be read or written, no ROM
};

/// A failure before the job could be tried (a bad command line, a file
/// that cannot be read or written): status not_tried where every other
/// fatal_error is the input's fault.  One made of its parts keeps them, so
/// that a program may say it again otherwise (of the ROM, or behind its
/// usage) without taking the text apart.
struct cannot_try : fatal_error {
  /// A text of its own, printed as it is (a program's usage).
  explicit cannot_try(std::string whole) : fatal_error(std::move(whole)) {}
  /// "PROGRAM: FILE: TEXT\n"; without a program the message starts at
  /// FILE.
  cannot_try(std::string_view program, std::string_view file, std::string_view text);
  /// "PROGRAM: TEXT\n", about no file.
  cannot_try(std::string_view program, std::string_view text);

  bool names_file = false;  // about a file, named in file
  std::string file;         // the file as messages name it ("<stdin>")
  std::string text;         // the words behind the file: the reason ("No such file or directory")
};

/// The name a message gives a file: standard input ("-") is <stdin>; a
/// control byte in a name is shown as \{n}, so that the message stays one
/// line.
std::string shown_name(std::string_view file);

/// A message about anything but a place in an input:
/// "PROGRAM: FILE: TEXT\n", or "PROGRAM: TEXT\n" without a file.
std::string about_file(std::string_view program, std::string_view file, std::string_view text);
std::string about_program(std::string_view program, std::string_view text);

/// A message about a place in an input, as compilers write it for editors
/// to find: "FILE:LINE:COL: SEVERITY: TEXT\n" (SEVERITY error, warning or
/// note).
std::string about_place(std::string_view file, int line, int column, std::string_view severity, std::string_view text);

/// A bad command line: "PROGRAM: TEXT\n" thrown as cannot_try.
[[noreturn]] void usage_failure(std::string_view program, std::string_view text);

}  // namespace quorvane::io
