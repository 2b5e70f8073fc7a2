// Checking a whole listing: quorvane converts it line by line, going on
// past errors; each stored line is checked; then the diagnostics are
// written in the order of the text, each with its source line and a caret.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/check_line.h"

namespace quorvane::check {

struct check_settings {
  machine basic = machine::zx48;
  bool labels = false;      // -l: no line numbers, labels
  int label_start = 10;     // -s
  int label_step = 2;       // -i
  bool warn_jumps = false;  // -W jumps: jumps to lines the program lacks
};

using quorvane::severity;

/// One finding: where, in the physical lines of the text, and what.
struct diagnostic {
  int line = 0;            // physical line, from 1; 0 for the file as a whole
  std::size_t column = 1;  // from 1, in characters (source_text.h)
  severity kind = severity::error;
  std::string text;       // the message alone, without place or kind
  bool quorvane = false;  // quorvane's own message; at column 1 it is about its line as a whole
  message_code code = message_code::syntax_error;
};

/// The diagnostics of a listing held in memory, in the order of the text:
/// the checker's on each line, quorvane's own, and those about the whole
/// program (jumps to missing lines, variables never given a value).
std::vector<diagnostic> diagnose_listing(std::string_view text, const check_settings& how);

/// Receives the diagnostics' text as it is written.
using text_sink = std::function<void(std::string_view)>;

struct check_counts {
  int errors = 0;
  int warnings = 0;
};

/// Checks the listing read from in, which must be seekable (it is read
/// again for the source lines).  name stands in front of each diagnostic.
check_counts check_listing(std::FILE* in, std::string_view name, const check_settings& how, const text_sink& out);

}  // namespace quorvane::check
