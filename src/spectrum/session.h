// One run of a program on the emulated Spectrum: the machine booted to its
// editor, LOAD "" entered and the tape played, the keys typed when the
// program asks for them, until the program stops, waits with nothing left
// to type, or runs out of frames.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "spectrum/keys.h"
#include "spectrum/machine.h"
#include "spectrum/report.h"
#include "spectrum/tape_deck.h"
#include "spectrum/typist.h"

namespace quorvane::spectrum {

struct run_settings {
  std::vector<key_item> keys;  // -k, all of them in order
  struct timed_keys {
    unsigned long frame;
    std::vector<key_item> keys;
  };
  std::vector<timed_keys> keys_at;  // --key-at
  unsigned long frames = 1500;      // the limit, counted from LOAD ""
  enum class until_t { any, report, idle, frames } until = until_t::any;
  bool real_tape = false;
};

struct run_result {
  ending end;
  std::optional<std::string> load_failure;  // the tape did not load: why, for the message
};

class session {
 public:
  session(std::span<const unsigned char> rom, std::span<const unsigned char> tape, const std::string& tape_name,
          run_settings how);
  run_result run();
  const machine& state() const { return m_; }

 private:
  void boot();
  bool ends_at(bool input_wait) const;
  std::string tape_ended() const;
  run_result reported(const ending& e) const;
  key_chord keys_for(unsigned long frame, bool& left);
  std::optional<run_result> run_frame(unsigned long frame, bool left);
  ending report_ending(unsigned long frame) const;

  machine m_;
  tape_deck deck_;
  run_settings how_;
  bool trap_;
  bool keyword_keys_;
  std::optional<typist> typed_;  // -k
  std::vector<typist> timed_;    // --key-at
  int waits_ = 0;                // frames in a row in which the program waited for a key
  int stuck_ = 0;                // frames in a row in the loader with the tape at its end
  bool entered_ = false;         // LOAD "" has been taken
};

}  // namespace quorvane::spectrum
