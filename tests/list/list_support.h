// Helpers shared by the quorvane-list tests: building program images and
// tapes byte by byte, and running the lister and the converter.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"

namespace listtest {

/// One line record: number (big-endian), length (little-endian), body.
std::string record(int number, const std::string& body);

/// A TAP file with one Program header and its data block.
std::string tap_of(const std::string& image, const std::string& name = "", unsigned autostart = 32768,
                   std::size_t program_length = std::string::npos);

/// The same blocks as a TZX file, each a standard speed data block, behind
/// extra_blocks (whole TZX blocks, ID first).
std::string tzx_of(const std::string& tap, const std::string& extra_blocks = "");

/// A TAP block of flag and payload, with its length word and checksum.
std::string tap_block(char flag, const std::string& payload);

/// The options of the listing's first comment line, as /bin/sh reads them.
std::vector<std::string> options_of(const std::string& listing);

/// Runs quorvane-list.
test::result run_list(const std::vector<std::string>& args, std::string_view input = {});

/// Lists tape, converts the listing back with its own options and returns
/// the rebuilt file; the listing and the lister's result land in the outs.
std::string round_trip(const std::string& tape, test::result* listed = nullptr,
                       const std::vector<std::string>& list_options = {});

}  // namespace listtest
