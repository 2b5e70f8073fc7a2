// One run of a program on the emulated Spectrum: the machine booted to its
// editor, LOAD "" entered and the tape played, the keys typed when the
// program asks for them, until the program stops, waits with nothing left
// to type, or runs out of frames.
#pragma once

#include <functional>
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

  /// The same run a piece at a time, for a debugger: start() boots the
  /// machine and enters LOAD ""; each advance() runs on to the end of the
  /// frame, or stops before a statement where the statement hook says so,
  /// or ends the run.
  void start();
  struct step {
    bool at_statement = false;      // stopped before a statement, in the middle of a frame
    std::optional<run_result> end;  // the run is over
  };
  step advance();
  /// Asked before each statement of a program line that the ROM begins,
  /// PPC and SUBPPC its line and statement: true stops advance() there.
  /// An empty function asks nothing, and costs nothing.
  void on_statement(std::function<bool(const machine&)> stop);
  /// The machine, for a debugger that writes the program's variables.
  machine& state_to_change() { return m_; }
  /// Types these keys once the keys given before are all typed; false
  /// while some are still to be typed.
  bool type(std::vector<key_item> keys);
  /// Frames since LOAD "" went in.
  unsigned long frame() const { return frame_; }

 private:
  void boot();
  bool ends_at(bool input_wait) const;
  std::string tape_ended() const;
  run_result reported(const ending& e) const;
  key_chord keys_for(unsigned long frame, bool& left);
  void begin_frame();
  std::optional<run_result> end_frame();
  ending report_ending(unsigned long frame) const;

  machine m_;
  tape_deck deck_;
  run_settings how_;
  bool trap_;
  bool keyword_keys_;
  std::optional<typist> typed_;             // -k
  std::vector<typist> timed_;               // --key-at
  int waits_ = 0;                           // frames in a row in which the program waited for a key
  int stuck_ = 0;                           // frames in a row in the loader with the tape at its end
  bool entered_ = false;                    // LOAD "" has been taken
  unsigned long frame_ = 0;                 // frames since LOAD ""
  bool in_frame_ = false;                   // a frame was begun and is not yet run to its end
  bool left_ = false;                       // this frame: keys are still to be typed
  bool waited_ = false;                     // this frame: the program waited for a key
  std::uint16_t input_ = 0;                 // this frame: the keyboard's input routine, watched
  std::optional<std::uint16_t> statement_;  // where the ROM begins each statement
  std::function<bool(const machine&)> on_statement_;
};

}  // namespace quorvane::spectrum
