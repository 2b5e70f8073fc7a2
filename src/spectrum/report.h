// How a run ended, and the line that says so on standard error.
#pragma once

#include <optional>
#include <string>

namespace quorvane::spectrum {

struct ending {
  enum kind_t { report, waiting, running, loading } kind = running;
  char code = '0';          // report: '0' to '9', 'A' to 'R'
  unsigned line = 0;        // report: PPC; waiting, running: the line being run
  unsigned statement = 0;   // report: SUBPPC
  unsigned long frame = 0;  // frames since LOAD "" went in
};

/// The report code that ERR_NR stands for: it holds the code less one, and
/// OpenSE sets bit 7 as well.
char report_code(unsigned char err_nr);

/// The line as the 48K ROM prints the report ("0 OK, 30:1"), or "still
/// running at frame 1500, line 120", "waiting for a key at line 40", "still
/// loading at frame 80, the tape at its end".
std::string describe(const ending& e);

/// The exit status of a run that ended so: 0 for OK, STOP, still running
/// or waiting; 1 for any other report.
int exit_status(const ending& e);

}  // namespace quorvane::spectrum
