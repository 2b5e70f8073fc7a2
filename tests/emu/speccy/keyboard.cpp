#include "keyboard.h"

#include <stdexcept>

namespace speccy {

namespace {

// The 40 keys by half-row, in the order of bits 0 to 4.  Half-row r is read
// through port 0xFE with bit 8 + r of the address low.  'C' is CAPS SHIFT,
// 'S' SYMBOL SHIFT, '\n' ENTER.
const char* const kRows[8] = {"CZXCV", "ASDFG", "QWERT", "12345", "09876", "POIUY", "\nLKJH", " SMNB"};

// Characters reached with SYMBOL SHIFT held, and the key that gives each.
struct Symbol {
  char ch, key;
};
const Symbol kSymbols[] = {
    {'"', 'P'}, {':', 'Z'}, {';', 'O'}, {',', 'N'}, {'.', 'M'},  {'=', 'L'}, {'+', 'K'}, {'-', 'J'},
    {'*', 'B'}, {'/', 'V'}, {'<', 'R'}, {'>', 'T'}, {'$', '4'},  {'(', '8'}, {')', '9'}, {'!', '1'},
    {'@', '2'}, {'#', '3'}, {'%', '5'}, {'&', '6'}, {'\'', '7'}, {'?', 'C'}, {'_', '0'}, {'^', 'H'},
};

bool find_key(char c, int& row, int& bit) {
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 5; ++b)
      // Column 0 of half-row 0 is CAPS SHIFT and column 1 of half-row 7 is
      // SYMBOL SHIFT; their letters stand for the shifts, not for keys.
      if (kRows[r][b] == c && !(r == 0 && b == 0) && !(r == 7 && b == 1)) {
        row = r;
        bit = b;
        return true;
      }
  return false;
}

}  // namespace

void Typist::type(const std::string& text) {
  for (char c : text) {
    Step down{{}, 5, c == '\n'};
    int row, bit;
    char up = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    if (find_key(up, row, bit)) {
      if (c >= 'A' && c <= 'Z') down.keys.push_back({0, 0});  // CAPS SHIFT
      down.keys.push_back({row, bit});
    } else {
      const Symbol* s = nullptr;
      for (const Symbol& sym : kSymbols)
        if (sym.ch == c) s = &sym;
      if (!s || !find_key(s->key, row, bit)) throw std::invalid_argument(std::string("no key types '") + c + "'");
      down.keys.push_back({7, 1});  // SYMBOL SHIFT
      down.keys.push_back({row, bit});
    }
    steps_.push_back(down);
    // Behind ENTER the editor is busy for a while (the Sinclair ROM lists
    // the program again after every new line), and keys typed meanwhile
    // are lost.
    steps_.push_back({{}, c == '\n' ? 50 : 5, false});
  }
}

bool Typist::tick(Machine& m) {
  m.release_all();
  if (pos_ >= steps_.size()) {
    steps_.clear();
    pos_ = 0;
    return false;
  }
  const Step& s = steps_[pos_];
  for (const Key& k : s.keys) m.press(k.row, k.bit);
  bool enter_now = s.enter && left_ == 0;
  if (++left_ >= s.frames) {
    left_ = 0;
    ++pos_;
  }
  return enter_now;
}

}  // namespace speccy
