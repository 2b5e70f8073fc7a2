// What every companion says and the status it ends with: one table of exit
// statuses and one form of message, so that the programs read as one tool.
#pragma once

#include <string>
#include <string_view>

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
/// fatal_error is the input's fault.
struct cannot_try : fatal_error {
  using fatal_error::fatal_error;
};

/// The name a message gives a file: standard input ("-") is <stdin>.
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
