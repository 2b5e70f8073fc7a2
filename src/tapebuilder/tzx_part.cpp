// A TZX block as it stands: for what quorvane-tape does not make itself
// (turbo and pure data, tones and pulses, pauses, groups, loops, hardware
// and custom information), so that a tape taken apart keeps it byte for
// byte.  The file holds one block: its ID and its body.
#include "tape/read_tape.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/files.h"
#include "tapebuilder/parts.h"

namespace quorvane::tapebuilder {

built_part build_tzx(const part_word& part, const part_context& context) {
  part_settings s(part);
  s.only({});
  if (!context.tzx) s.fail("a TZX block needs TZX output: a TAP file holds only standard blocks");
  std::vector<unsigned char> bytes = read_file(part.file);
  // The block read as the tape reader reads it behind a TZX preamble: it
  // must be one whole block, no more and no less.
  std::vector<unsigned char> file(tape::tzx_signature, tape::tzx_signature + 8);
  file.insert(file.end(), {1, 13});
  file.insert(file.end(), bytes.begin(), bytes.end());
  tape::tape_image image = tape::read_tape(file, tape::image_form::tzx);
  if (bytes.empty() || !image.error.empty() || image.blocks.size() != 1)
    fail_about(part.file, std::to_string(bytes.size()) +
                              " bytes that are not one whole TZX block (its ID and its body, as in a TZX file)");
  built_part built;
  built.blocks.push_back({});
  built.blocks.back().tzx = std::move(bytes);
  return built;
}

}  // namespace quorvane::tapebuilder
