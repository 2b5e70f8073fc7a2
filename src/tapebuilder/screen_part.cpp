// A loading screen: 6912 bytes that LOAD "" SCREEN$ puts on the display,
// from a screen file as it is or from a PNG picture.
#include "core/memory_map.h"
#include "media/png.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/files.h"
#include "tapebuilder/parts.h"
#include "tapebuilder/screen.h"

namespace quorvane::tapebuilder {
namespace {

// Converts the picture cell by cell and warns once for the whole picture, however many cells
// clash; the part is still built.
std::vector<unsigned char> screen_from_png(const std::vector<unsigned char>& bytes, const std::string& file,
                                           const part_context& context) {
  screen_picture picture = screen_from_image(read_picture(bytes, file));
  // The 768 is the full screen, 32 by 24 cells, even if the picture is smaller: one of 20x8 pixels
  // covers just three.
  if (picture.clashing_cells)
    warn(context.warn, file,
         std::to_string(picture.clashing_cells) +
             " of 768 cells needed more than two colours, or BRIGHT and plain colours "
             "together; there each pixel took the nearer of the cell's two");
  return picture.bytes;
}

}  // namespace

built_part build_screen(const part_word& part, const part_context& context) {
  part_settings s(part);
  // Checked before the file is read, so a mistyped key is reported first.
  s.only({"name", "param2", "pause", "header-pause"});
  std::string name = header_name(s, part, context);
  std::vector<unsigned char> bytes = read_file(part.file);
  // The signature is tested before the size, so a PNG file that happens to be 6912 bytes long is
  // still decoded.
  if (media::looks_like_png(bytes)) {
    bytes = screen_from_png(bytes, part.file, context);
  } else if (bytes.size() != memory::screen_size) {
    fail_about(part.file,
               std::to_string(bytes.size()) + " bytes; a screen file holds exactly 6912 (or give a PNG picture)");
  }
  // SCREEN$ is CODE at the display's address, hence a code header with the screen's start and
  // size.
  auto header =
      tape::make_header(tape::block_type::code, name, memory::screen_size, memory::screen_start, unused_param(s));
  return header_and_data(header, bytes, s, context);
}

}  // namespace quorvane::tapebuilder
