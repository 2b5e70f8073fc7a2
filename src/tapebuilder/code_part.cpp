// Code and headerless parts: bytes as they are.  Code goes under a Code
// header that tells LOAD "" CODE where to put it; a headerless block is
// for a loader of its own and carries any flag.
#include "core/memory_map.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/files.h"
#include "tapebuilder/parts.h"

namespace quorvane::tapebuilder {
namespace {

constexpr std::size_t max_payload = 65533;  // the block's length word counts flag and checksum too

// LOAD "" CODE writes wherever the header says, without a check: bytes in
// the ROM are lost and bytes over the system variables or the channel
// table break the machine before the loader gets control back.
void check_fits(const std::string& file, std::size_t at, std::size_t length) {
  std::string what = std::to_string(length) + " bytes at " + std::to_string(at);
  std::size_t end = at + length;
  if (at < memory::ram_start)
    fail_about(file, what + " would land in the ROM (0 to 16383), which cannot be written; load at 16384 or above");
  if (end > memory::memory_end)
    fail_about(file, what + " run past the end of memory at 65535; they fit from " +
                         std::to_string(memory::memory_end - length) + " down");
  if (at < memory::prog_start && end > memory::sysvars_start)
    fail_about(file, what +
                         " would overwrite the system variables and channels (23552 to 23754), "
                         "so the Spectrum cannot go on after loading them");
}

}  // namespace

built_part build_code(const part_word& part, const part_context& context) {
  part_settings s(part);
  s.only({"at", "name", "param2", "pause", "header-pause"});
  std::optional<long> at = s.number("at", 0, 65535, "a load address");
  if (!at) s.fail("code needs at=ADDRESS, where LOAD \"\" CODE puts it");
  std::string name = header_name(s, part, context);
  std::vector<unsigned char> bytes = read_file(part.file);
  if (bytes.empty()) fail_about(part.file, "the file is empty; there is no code to load");
  check_fits(part.file, static_cast<std::size_t>(*at), bytes.size());
  auto header = tape::make_header(tape::block_type::code, name, static_cast<std::uint16_t>(bytes.size()),
                                  static_cast<std::uint16_t>(*at), unused_param(s));
  built_part built = header_and_data(header, bytes, s, context);
  built.code_at = static_cast<std::size_t>(*at);
  built.code_length = bytes.size();
  return built;
}

built_part build_headerless(const part_word& part, const part_context& context) {
  part_settings s(part);
  s.only({"flag", "checksum", "pause"});
  auto flag = static_cast<unsigned char>(s.number("flag", 0, 255, "a flag byte").value_or(tape::flag_data));
  std::optional<long> checksum = s.number("checksum", 0, 255, "a checksum byte");
  int pause = part_pause(s, context);
  std::vector<unsigned char> bytes = read_file(part.file);
  if (bytes.size() > max_payload)
    fail_about(part.file, std::to_string(bytes.size()) + " bytes are more than a tape block holds (" +
                              std::to_string(max_payload) + ")");
  built_part built;
  built.blocks.push_back({flag, std::move(bytes), pause, std::nullopt, {}});
  if (checksum) built.blocks.back().checksum = static_cast<unsigned char>(*checksum);
  return built;
}

}  // namespace quorvane::tapebuilder
