// The 48K Spectrum's system variables that the run looks at: every fact the
// emulator learns about BASIC it reads here, never from addresses inside
// the ROM, so that any ROM with the 48K machine's memory layout will do.
#pragma once

#include <cstdint>

namespace quorvane::spectrum::sysvar {

constexpr std::uint16_t kstate = 0x5C00;   // two 4-byte key maps, KSTATE-0 and KSTATE-4
constexpr std::uint16_t last_k = 0x5C08;   // the last key the keyboard routine decoded
constexpr std::uint16_t err_nr = 0x5C3A;   // report code less one; 0xFF while all is well
constexpr std::uint16_t flags = 0x5C3B;    // bit 5: a new key is waiting; bit 3: L mode, else K
constexpr std::uint16_t tv_flag = 0x5C3C;  // bit 3: the edit line must be printed again
constexpr std::uint16_t chars = 0x5C36;    // the character set less 256
constexpr std::uint16_t mode = 0x5C41;     // the cursor mode: 0 for K, L or C, 1 E, 2 G
constexpr std::uint16_t ppc = 0x5C45;      // the line being run
constexpr std::uint16_t subppc = 0x5C47;   // and the statement in it
constexpr std::uint16_t bordcr = 0x5C48;   // the border colour, times 8
constexpr std::uint16_t vars = 0x5C4B;     // first of the pointers into dynamic memory
constexpr std::uint16_t chans = 0x5C4F;
constexpr std::uint16_t prog = 0x5C53;
constexpr std::uint16_t e_line = 0x5C59;
constexpr std::uint16_t k_cur = 0x5C5B;
constexpr std::uint16_t x_ptr = 0x5C5F;
constexpr std::uint16_t worksp = 0x5C61;
constexpr std::uint16_t stkend = 0x5C65;
constexpr std::uint16_t flagx = 0x5C71;  // bit 5: INPUT is reading a value
constexpr std::uint16_t udg = 0x5C7B;
constexpr std::uint16_t frames = 0x5C78;

// VARS, DEST, CHANS, CURCHL, PROG, NXTLIN, DATADD, E_LINE, K_CUR, CH_ADD,
// X_PTR, WORKSP, STKBOT and STKEND lie in this order from VARS on: the
// fourteen pointers that move whenever room is made or reclaimed.
constexpr int moving_pointers = 14;

}  // namespace quorvane::spectrum::sysvar
