// The report line of every report code, checked whole against the 48K
// ROM's own table of messages, read from the genuine ROM the build
// assembled (found by its first messages, each message ending in a byte
// with bit 7 set).  Without the genuine ROM there is no table to hold
// them to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quorvane/spectrum.h"
#include "run_support.h"

namespace {

// The 28 messages, 0 OK to R Tape loading error, as the ROM keeps them.
std::vector<std::string> rom_messages(const std::string& rom) {
  const std::string first = "OK";
  std::string second = "NEXT without FO";
  second += char('R' | 0x80);
  std::size_t at = rom.find(second);
  if (at == std::string::npos || at < 3) return {};
  at -= 2;  // behind 'O', 'K'+0x80
  std::vector<std::string> out;
  out.push_back(first);
  while (out.size() < 28 && at < rom.size()) {
    std::string m;
    while (at < rom.size() && !(static_cast<unsigned char>(rom[at]) & 0x80)) m += rom[at++];
    if (at < rom.size()) m += char(rom[at++] & 0x7F);
    if (m != "OK") out.push_back(m);
  }
  return out;
}

TEST(Reports, EveryCodeWordedAsTheRomWordsIt) {
  const auto& rom = runtest::roms().back();
  if (rom.kind != "genuine") GTEST_SKIP() << "the genuine ROM was not assembled: no message table to check against";
  std::vector<std::string> messages = rom_messages(test::read_file(rom.path));
  ASSERT_EQ(messages.size(), 28u);
  const std::string codes = "0123456789ABCDEFGHIJKLMNOPQR";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    quorvane::spectrum::ending e;
    e.kind = quorvane::spectrum::ending::report;
    e.code = codes[i];
    e.line = 9999;
    e.statement = 127;
    EXPECT_EQ(quorvane::spectrum::describe(e), std::string(1, codes[i]) + " " + messages[i] + ", 9999:127");
    EXPECT_EQ(quorvane::spectrum::exit_status(e), codes[i] == '0' || codes[i] == '9' ? 0 : 1);
  }
}

}  // namespace
