// Reading TAP and TZX tape images block by block: what each block is, the
// bytes the Spectrum's loader would see in it, and the header fields of a
// standard header block.  Blocks are numbered from 0 over the whole file,
// as the usual tape tools count them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/tape_format.h"

namespace quorvane::tape {

enum class image_form { tap, tzx };

/// One block of a tape image.
struct block {
  int number = 0;                   // from 0, every block of the file counted
  std::size_t offset = 0;           // where it starts in the file: its ID byte (TZX), its length word (TAP)
  std::size_t size = 0;             // its whole size in the file, ID or length word included
  unsigned char id = tzx_standard;  // the TZX block ID; every TAP block is standard speed data
  const char* what = "";            // what the ID stands for: "standard speed data", "pause", ...
  // Blocks of bytes as the loader reads them (TZX IDs 0x10, 0x11, 0x14 and
  // every TAP block): the flag, the payload and the checksum.
  bool has_data = false;
  std::vector<unsigned char> data;
  std::string text;       // text description, message, group name, archive info
  unsigned pause_ms = 0;  // the pause after a block of data, or a pause block's length
};

struct tape_image {
  image_form form = image_form::tap;
  std::vector<block> blocks;
  // Why reading stopped before the end of the file, without a final
  // newline; empty when every byte was read.  The blocks before the fault
  // are all there.
  std::string error;
};

/// Which form the file has: TZX by its signature, TAP by a chain of blocks
/// that fills the file exactly, or a start that can only be a TAP header
/// block (its length word 19, then the header flag), so that a tape cut
/// short is still taken for one.  Nothing when it is neither.
std::optional<image_form> form_of(std::span<const unsigned char> file);

/// Reads every block of a file of the given form.
tape_image read_tape(std::span<const unsigned char> file, image_form form);

/// The fields of a standard header block.
struct header {
  block_type type = block_type::program;
  std::string name;          // the 10 bytes of the name field, padding included
  std::uint16_t length = 0;  // of the data block's payload
  std::uint16_t param1 = 0;  // program: auto-start line; code: load address
  std::uint16_t param2 = 0;  // program: where the variables start
};

/// The header held by a block: 19 bytes of data, flag 0x00, a known type.
/// The checksum is not looked at.
std::optional<header> header_of(const block& b);

/// Does the loader accept these bytes (flag, payload, checksum): do they
/// XOR to 0?  Fewer than 2 bytes hold no checksum and are never sound.
bool checksum_ok(std::span<const unsigned char> loaded);

/// The header's name without the spaces that pad it.
std::string trimmed_name(const std::string& name);

}  // namespace quorvane::tape
