// The ROMs the tests of the headless Spectrum run on: OpenSE always, the
// genuine 48K ROM where the build assembled it.  A test target that
// includes this defines OPENSE_ROM and GENUINE_ROM (empty where there is
// no genuine ROM).
#pragma once

#include <string>
#include <vector>

namespace test {

struct rom {
  std::string kind;  // "opense" or "genuine"
  std::string path;
};

inline const std::vector<rom>& roms() {
  static const std::vector<rom> all = [] {
    std::vector<rom> r{{"opense", OPENSE_ROM}};
    if (std::string(GENUINE_ROM).size()) r.push_back({"genuine", GENUINE_ROM});
    return r;
  }();
  return all;
}

}  // namespace test
