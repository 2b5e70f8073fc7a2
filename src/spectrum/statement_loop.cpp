#include "spectrum/statement_loop.h"

#include "spectrum/system_vars.h"

namespace quorvane::spectrum {

namespace {

constexpr std::uint8_t call = 0xCD;
// INC (IY+$0D): SUBPPC lies 13 bytes above ERR_NR, where IY points.
constexpr std::uint8_t inc_subppc[] = {0xFD, 0x34, sysvar::subppc - sysvar::err_nr};
constexpr std::uint8_t jp_m = 0xFA;  // the count past 127 is Nonsense in BASIC
// FLAGS bit 7: the line is being run, not checked.
constexpr std::uint8_t runtime_flag = 0x80;
// PPC of the edit line's commands: -2.
constexpr std::uint16_t edit_line_ppc = 0xFFFE;

}  // namespace

std::optional<std::uint16_t> statement_entry(std::span<const unsigned char> rom) {
  for (std::size_t at = 0; at + 7 <= rom.size(); ++at)
    if (rom[at] == call && rom[at + 3] == inc_subppc[0] && rom[at + 4] == inc_subppc[1] &&
        rom[at + 5] == inc_subppc[2] && rom[at + 6] == jp_m)
      return static_cast<std::uint16_t>(at + 6);
  return std::nullopt;
}

bool runs_program_statement(const machine& m) {
  return (m.peek(sysvar::flags) & runtime_flag) && m.peek16(sysvar::ppc) < edit_line_ppc;
}

}  // namespace quorvane::spectrum
