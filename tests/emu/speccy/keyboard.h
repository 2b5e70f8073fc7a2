// Typing on the Spectrum's keyboard matrix, one key at a time, slow enough
// for the ROM's keyboard scan, which runs once per frame interrupt and
// needs a key to be down for a few scans and up again before the same key
// counts a second time.
#pragma once

#include <string>
#include <vector>

#include "machine.h"

namespace speccy {

class Typist {
 public:
  // Queues text; '\n' is ENTER.  Letters are typed as unshifted keys, so
  // they reach the editor in lower case.  Throws std::invalid_argument for a
  // character that has no key.
  void type(const std::string& text);
  bool idle() const { return pos_ >= steps_.size(); }
  // Sets the matrix for the coming frame.  Returns true on the frame in
  // which an ENTER goes down.
  bool tick(Machine& m);

 private:
  struct Key {
    int row, bit;
  };
  struct Step {
    std::vector<Key> keys;  // empty: all keys up
    int frames;
    bool enter;
  };
  std::vector<Step> steps_;
  size_t pos_ = 0;
  int left_ = 0;
};

}  // namespace speccy
