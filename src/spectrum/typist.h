// Typing on the keyboard matrix the way a person does: each key held for a
// few frames, long enough for the ROM's keyboard scan at the frame
// interrupt but short of its repeat delay, then let go long enough for the
// ROM to forget it, and the next key only once the program reads the
// keyboard again (or, for --key-at, on time alone).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "spectrum/keys.h"
#include "spectrum/machine.h"

namespace quorvane::spectrum {

class typist {
 public:
  /// `timed`: keys go down one after the other on time alone, for
  /// programs that poll the keyboard at their own pace.
  /// `keyword_keys`: the ROM takes keywords from single keys in K mode, as
  /// the 48K ROM does; else (OpenSE BASIC) keywords are spelled out.
  /// `hold`: the frames a key the program polls for is held.
  typist(std::vector<key_item> items, bool timed, bool keyword_keys, int hold = default_hold)
      : items_(std::move(items)), timed_(timed), keyword_keys_(keyword_keys), hold_(hold) {}

  /// Long enough for the ROM's scan at the frame interrupt, short of its
  /// repeat delay.
  static constexpr int default_hold = 3;

  /// Nothing left to press, nor a key still down.
  bool done() const { return pos_ >= items_.size() && pending_.empty() && phase_ == phase::ready; }
  /// The keys to hold during the coming frame.  `waiting`: the program
  /// waited for a key in the frame just gone (the ROM's key wait, INPUT,
  /// PAUSE 0).
  key_chord frame(machine& m, bool waiting);

 private:
  enum class phase { ready, down, up, wait };
  void resolve(const machine& m);
  void resolve_text(const machine& m);
  void typed(std::uint8_t c);
  bool program_read(const machine& m) const;
  void spell(std::uint8_t token);
  bool keyword_follows(std::string_view ahead, bool k_mode) const;

  std::vector<key_item> items_;
  bool timed_;
  bool keyword_keys_;
  int hold_;
  int held_for_ = 0;  // \{HOLD n}: every key from there on, 0 for none
  std::size_t pos_ = 0;
  std::vector<key_chord> pending_;  // the strokes of the item being typed
  key_chord held_{};
  phase phase_ = phase::ready;
  int left_ = 0;
  bool in_quotes_ = false;  // the line typed so far opened a string
  bool after_rem_ = false;  // or holds a REM
  bool after_letter_ = false;
  bool after_keyword_ = false;  // the last keys typed a keyword
};

}  // namespace quorvane::spectrum
