// Running quorvane-run in process, as main runs it, on each ROM the tests
// have.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"
#include "support/roms.h"

namespace runtest {

using test::rom;
using test::roms;

/// quorvane-run's run on these arguments (the program's name put in
/// front), with `input` on standard input.
test::result run(const std::vector<std::string>& args, const std::string& input = {});

/// The same with --rom r.path in front.
test::result run_on(const rom& r, std::vector<std::string> args, const std::string& input = {});

/// A listing (or any bytes) written to a file of the test's directory.
struct program_file {
  test::temp_dir dir;
  std::string path;
  explicit program_file(const std::string& bytes, const std::string& name = "prog.bas");
};

/// Row `row` of a --text screen, trailing spaces cut.
std::string row_of(const std::string& text, int row);

}  // namespace runtest
