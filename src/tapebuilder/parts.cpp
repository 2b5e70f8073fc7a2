/*
 * Dispatches a part to the builder for its kind and holds the steps those builders share. A
 * builder takes its name from header_name and hands its header and bytes to header_and_data, which
 * reads both pause settings through part_pause. The settings fail by themselves on a bad value, so
 * no half-built part is returned.
 */
#include "tapebuilder/parts.h"

#include "core/escaped.h"
#include "tapebuilder/failure.h"

namespace quorvane::tapebuilder {

built_part build_part(const part_word& part, const part_context& context) {
  switch (part.kind) {
    case part_kind::basic:
      return build_basic(part, context);
    case part_kind::code:
      return build_code(part, context);
    case part_kind::screen:
      return build_screen(part, context);
    case part_kind::data:
      return build_data(part, context);
    case part_kind::headerless:
      return build_headerless(part, context);
    case part_kind::tzx:
      return build_tzx(part, context);
  }
  // Reached only by a value outside the enumerators, since each case returns.
  fail("quorvane-tape: part \"" + part.word + "\": unknown kind");
}

std::string header_name(const part_settings& settings, const part_word& part, const part_context& context) {
  std::string name = settings.text("name").value_or(default_name(part.file));
  // The limit counts bytes: "loading-screen.scr" gives "loading-screen", 14 bytes, which becomes
  // "loading-sc".
  if (name.size() > tape::name_size) {
    std::string cut = name.substr(0, tape::name_size);
    // Control bytes shown as escapes keep the warning on one line.
    warn(context.warn, part.file,
         "name \"" + escaped(name, kept_bytes::ascii) + "\" cut to 10 characters: \"" +
             escaped(cut, kept_bytes::ascii) + "\"");
    name = cut;
  }
  return name;
}

int part_pause(const part_settings& settings, const part_context& context, std::string_view key) {
  std::optional<long> ms = settings.number(key, 0, 65535, "a pause in milliseconds");
  // Only a pause that was given fails here; without one, a TAP build gets the standard pause,
  // which it can ignore.
  if (ms && !context.tzx) settings.fail(std::string(key) + "= needs TZX output: a TAP file holds no pauses");
  return ms ? static_cast<int>(*ms) : tape::standard_pause_ms;
}

std::uint16_t unused_param(const part_settings& settings) {
  // The range check comes first, so the cast to 16 bits loses nothing.
  return static_cast<std::uint16_t>(settings.number("param2", 0, 65535, "a parameter").value_or(32768));
}

built_part header_and_data(const std::array<unsigned char, tape::header_size>& header,
                           const std::vector<unsigned char>& data, const part_settings& settings,
                           const part_context& context) {
  built_part built;
  built.blocks.resize(2);
  built.blocks[0].flag = tape::flag_header;
  built.blocks[0].payload.assign(header.begin(), header.end());
  built.blocks[0].pause_ms = part_pause(settings, context, "header-pause");
  // The flag stays at part_block's default, flag_data, and neither block sets a checksum, so the
  // writers add both.
  built.blocks[1].payload = data;
  built.blocks[1].pause_ms = part_pause(settings, context);
  return built;
}

}  // namespace quorvane::tapebuilder
