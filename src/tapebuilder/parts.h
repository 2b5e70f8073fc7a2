// Turning each PART of the command line into its tape blocks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/quorvane.h"
#include "tape/tape_blocks.h"
#include "tapebuilder/part_word.h"

namespace quorvane::tapebuilder {

struct part_context {
  bool tzx = true;  // pause= is for TZX only
  warning_sink warn;
};

/// One block as the loader reads it, less the checksum, which the writers
/// add unless it is given; the pause after it is for TZX only.  A block
/// that only a TZX file holds (a turbo block, a pause, a group...) is
/// whole in tzx, its ID and body as they stand in the file.
struct part_block {
  unsigned char flag = tape::flag_data;
  std::vector<unsigned char> payload;
  int pause_ms = tape::standard_pause_ms;
  std::optional<unsigned char> checksum;
  std::vector<unsigned char> tzx;
};

/// A part's blocks and what the checks across parts need to know of it.
struct built_part {
  std::vector<part_block> blocks;
  std::size_t program_length = 0;  // a BASIC part: its program image
  std::size_t array_length = 0;    // a data part: the array's bytes
  std::size_t code_at = 0;         // a code part: where it loads, and how much
  std::size_t code_length = 0;
};

/// Reads the part's file and converts it; fails with a message that names
/// the file.
built_part build_part(const part_word& part, const part_context& context);

built_part build_basic(const part_word& part, const part_context& context);
built_part build_code(const part_word& part, const part_context& context);
built_part build_screen(const part_word& part, const part_context& context);
built_part build_data(const part_word& part, const part_context& context);
built_part build_headerless(const part_word& part, const part_context& context);
built_part build_tzx(const part_word& part, const part_context& context);

// Helpers the builders share.

/// The header name from name= or the file name, cut to 10 bytes with a
/// warning.
std::string header_name(const part_settings& settings, const part_word& part, const part_context& context);

/// A header block and the data block behind it; pause= sets the pause
/// after the data block, header-pause= the one after the header.
built_part header_and_data(const std::array<unsigned char, tape::header_size>& header,
                           const std::vector<unsigned char>& data, const part_settings& settings,
                           const part_context& context);

/// The pause after the part's last block: pause= in milliseconds, TZX only.
int part_pause(const part_settings& settings, const part_context& context, std::string_view key = "pause");

/// The second parameter of a code or array header, which LOAD does not
/// read: param2=, 32768 unless given.  SAVE leaves there what the
/// workspace held, so tapes hold other values too.
std::uint16_t unused_param(const part_settings& settings);

}  // namespace quorvane::tapebuilder
