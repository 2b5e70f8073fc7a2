// Helpers of the quorvane-tape tests: tapes written out byte by byte, as a
// person checking the format by hand would, and the builder run in
// process and as the real executable.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "tapebuilder/extract.h"

namespace tapetest {

/// Two bytes, low first.
std::string word(unsigned v);
/// Flag, payload and the XOR of both.
std::string block(unsigned char flag, const std::string& payload);
/// A 17-byte header: type, name padded to 10 with spaces, three words.
std::string header(unsigned char type, const std::string& name, unsigned length, unsigned p1, unsigned p2);
/// A TAP file of these blocks.
std::string tap(const std::vector<std::string>& blocks);
/// A TZX standard speed block; TZX files are tzx_start() and such blocks.
std::string tzx_block(const std::string& b, unsigned pause = 3000);
std::string tzx_start();

struct built {
  bool ok = false;
  std::string bytes;     // the tape
  std::string messages;  // the warnings, or the error
};

/// Parses args as the command line (argv[0] left out) and builds the tape
/// in process, as main would, without writing it.
built build(const std::vector<std::string>& args);

/// Runs the quorvane-tape executable.
test::result run_tape(const std::vector<std::string>& args);

/// The path of a fixture file.
std::string fixture(const std::string& name);

struct taken_apart {
  quorvane::tapebuilder::extraction x;
  std::string warnings;
  std::string rebuilt;
};

/// Extracts the tape file into dir (where the tape may lie too) and
/// rebuilds it in process from there, from the words of the script.
taken_apart take_apart(const std::string& tape_file, const std::filesystem::path& dir);

/// The listings that the project's tape tests convert, and the quorvane
/// options that their "# quorvane:" comment (or the example's
/// expectations) give.
std::vector<std::string> listing_files();
std::vector<std::string> options_for(const std::string& listing);

/// The tape files kept in the tree, from the Sinclair ROM's SAVE among
/// them.
std::vector<std::string> tape_files();

}  // namespace tapetest
