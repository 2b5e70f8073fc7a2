// The frame interrupt as the ULA gives it: INT held for the first 32
// T-states of a frame and then let go, so that a frame whose start finds
// interrupts off loses its interrupt (FRAMES does not count it), where a
// latched interrupt would be taken late at the EI.
#include <gtest/gtest.h>

#include "run_support.h"

namespace {

// 50 times: wait for an interrupt (EI, HALT), then a frame's worth of
// T-states (2688 rounds of 26) with interrupts off, or on, across the
// next frame's start.  FRAMES is printed at the end.
std::string listing(bool interrupts_off) {
  std::string code = std::string("6,50,251,118,") + (interrupts_off ? "243" : "251") +
                     ",197,1,128,10,11,120,177,32,251,193,16,241,251,201";
  return "10 FOR i=0 TO 18: READ b: POKE 40000+i,b: NEXT i\n"
         "20 POKE 23672,0: POKE 23673,0: RANDOMIZE USR 40000: PRINT PEEK 23672+256*PEEK 23673\n"
         "30 DATA " +
         code + "\n";
}

TEST(Interrupts, AFrameStartedWithInterruptsOffIsNotCounted) {
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    runtest::program_file off(listing(true)), on(listing(false));
    EXPECT_EQ(runtest::row_of(runtest::run_on(rom, {"--text", off.path}).out, 2), "50");
    EXPECT_EQ(runtest::row_of(runtest::run_on(rom, {"--text", on.path}).out, 2), "100");
  }
}

}  // namespace
