#include "tapebuilder/build.h"

#include <algorithm>

#include "core/memory_map.h"
#include "tape/tape_blocks.h"
#include "tape/tzx_archive.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/parts.h"

namespace quorvane::tapebuilder {
namespace {

// LOAD "" DATA makes room for the array behind the BASIC program and asks
// for it all to fit below the machine stack, which sits under RAMTOP; the
// ROM also keeps the edit line, its workspace and the calculator stack in
// between.  This leaves that room for them.
constexpr std::size_t rom_working_room = 256;
constexpr std::size_t array_overhead = 3;  // the name byte and length word in front of the data
constexpr std::size_t max_tzx_text = 255;  // a text's length is one byte

std::size_t largest_program(const std::vector<built_part>& built) {
  std::size_t program = 0;
  for (const built_part& b : built) program = std::max(program, b.program_length);
  return program;
}

void check_arrays_fit(const std::vector<part_word>& parts, const std::vector<built_part>& built) {
  std::size_t program = largest_program(built);
  std::size_t free = memory::ramtop_default - memory::prog_start - rom_working_room;
  free = program < free ? free - program : 0;
  for (std::size_t i = 0; i < built.size(); ++i) {
    std::size_t needs = built[i].array_length + array_overhead;
    if (built[i].array_length && needs > free)
      fail_about(parts[i].file,
                 "the array takes " + std::to_string(needs) + " bytes of memory; a 48K Spectrum has " +
                     std::to_string(free) + " free for it" +
                     (program ? " beside the BASIC program of " + std::to_string(program) + " bytes" : ""));
  }
}

// Code that loads over the BASIC program while it runs pulls the ground
// from under the loader: the ROM goes on reading whatever the code left
// where the next statement was.  It may be meant (a loader that is done),
// so this warns rather than fails.
void check_code_clear_of_basic(const std::vector<part_word>& parts, const std::vector<built_part>& built,
                               const warning_sink& warn) {
  std::size_t program = largest_program(built);
  std::size_t basic_end = memory::prog_start + program;
  for (std::size_t i = 0; i < built.size(); ++i) {
    const built_part& b = built[i];
    if (!program || !b.code_length || b.code_at >= basic_end || b.code_at + b.code_length <= memory::prog_start)
      continue;
    tapebuilder::warn(warn, parts[i].file,
                      std::to_string(b.code_length) + " bytes at " + std::to_string(b.code_at) +
                          " load over the BASIC program (" + std::to_string(memory::prog_start) + " to " +
                          std::to_string(basic_end - 1) + ") while it runs");
  }
}

std::vector<tape::archive_field> archive_fields(const options& o) {
  std::vector<tape::archive_field> fields;
  if (o.title) fields.push_back({tape::archive_id::title, *o.title});
  if (o.author) fields.push_back({tape::archive_id::author, *o.author});
  if (o.year) fields.push_back({tape::archive_id::year, *o.year});
  return fields;
}

void check_text_length(const char* option, const std::optional<std::string>& text) {
  if (text && text->size() > max_tzx_text)
    fail(std::string("quorvane-tape: ") + option + " text of " + std::to_string(text->size()) +
         " bytes; a TZX block holds at most 255");
}

// A block written with the checksum it was given: the writers' own
// checksum fixed up behind them.
void fix_checksum(std::vector<unsigned char>& out, const part_block& block) {
  if (block.checksum) out.back() = *block.checksum;
}

void append_tzx(std::vector<unsigned char>& out, const part_block& block) {
  if (!block.tzx.empty()) {
    out.insert(out.end(), block.tzx.begin(), block.tzx.end());
    return;
  }
  tape::append_tzx_block(out, block.flag, block.payload, block.pause_ms);
  fix_checksum(out, block);
}

std::vector<unsigned char> assemble(const options& o, const std::vector<built_part>& built) {
  std::vector<unsigned char> out;
  if (output_form_of(o) == output_form::tap) {
    for (const built_part& b : built)
      for (const part_block& block : b.blocks) {
        tape::append_tap_block(out, block.flag, block.payload);
        fix_checksum(out, block);
      }
    return out;
  }
  tape::append_tzx_preamble(out, o.tzx.major, o.tzx.minor);
  if (o.description) tape::append_tzx_text(out, *o.description);
  if (auto fields = archive_fields(o); !fields.empty()) tape::append_tzx_archive(out, fields);
  for (const built_part& b : built)
    for (const part_block& block : b.blocks) append_tzx(out, block);
  return out;
}

}  // namespace

std::vector<unsigned char> build_tape(const options& o, const warning_sink& warn) {
  check_text_length("-d", o.description);
  check_text_length("--title", o.title);
  check_text_length("--author", o.author);
  check_text_length("--year", o.year);
  part_context context{output_form_of(o) == output_form::tzx, warn};
  std::vector<built_part> built;
  for (const part_word& part : o.parts) built.push_back(build_part(part, context));
  check_arrays_fit(o.parts, built);
  check_code_clear_of_basic(o.parts, built, warn);
  return assemble(o, built);
}

}  // namespace quorvane::tapebuilder
