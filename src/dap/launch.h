// What a launch request names, made ready to run: the ROM, the tape that
// the Spectrum loads, and for a listing the places of its statements.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dap/protocol.h"
#include "dap/source_map.h"
#include "io/program_io.h"
#include "spectrum/session.h"

namespace quorvane::dap {

struct launch_config {
  std::string program;             // the file: a listing, a tape or a program image
  std::optional<std::string> rom;  // the ROM image; else QUORVANE_ROM, else the default
  std::string keys;                // typed as quorvane-run's -k types them
  bool stop_on_entry = false;
  std::vector<std::string> args;  // the listing's options: -l, -s, -i, -a
};

/// The arguments of a launch request; a request_error says what is wrong.
launch_config read_launch(const json& arguments);

struct loaded_program {
  std::string rom_name;
  std::vector<unsigned char> rom;
  std::vector<unsigned char> tape;
  source_map places;  // empty unless the program is a listing
  spectrum::run_settings how;
  std::vector<std::string> warnings;  // quorvane's warnings on the listing
};

/// Reads the ROM and the program and converts a listing; a request_error
/// carries the message, quorvane's own for a listing that does not convert.
loaded_program load(const launch_config& c, io::program_io& io);

}  // namespace quorvane::dap
