// One run of a program on the emulated Spectrum: the machine booted to its
// editor, LOAD "" entered and the tape played, the keys typed when the
// program asks for them, until the program stops, waits with nothing left
// to type, or runs out of frames.  A run can be stopped at the start of any
// statement and go on from there, which is all a debugger needs of it.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <span>
#include <string>
#include <vector>

#include "quorvane/spectrum.h"
#include "spectrum/key_wait.h"
#include "spectrum/keys.h"
#include "spectrum/machine.h"
#include "spectrum/report.h"
#include "spectrum/tape_deck.h"
#include "spectrum/tape_recorder.h"
#include "spectrum/typist.h"

namespace quorvane::spectrum {

struct run_settings {
  std::vector<key_item> keys;  // -k, all of them in order
  struct timed_keys {
    unsigned long frame;
    std::vector<key_item> keys;
  };
  std::vector<timed_keys> keys_at;      // --key-at
  unsigned long frames = 1500;          // the limit, counted from LOAD ""
  int key_hold = typist::default_hold;  // --key-hold: frames a polled key is held
  enum class until_t { any, report, idle, frames } until = until_t::any;
  bool real_tape = false;
  bool save = false;  // --save-to: SAVE goes to a tape of its own, its key pressed
};

struct run_result {
  ending end;
  std::optional<std::string> load_failure;  // the tape did not load: why, for the message
};

/// Sees a run as it goes, frame by frame: how the screen and the sound are
/// recorded.
class run_watcher {
 public:
  virtual ~run_watcher() = default;
  /// LOAD "" is entered; the frames are counted from here.
  virtual void started(const machine&) {}
  /// `frames` frames have run since the start.
  virtual void frame_ended(const machine&, unsigned long /*frames*/) {}
};

/// The ROM reached no editor within six seconds of emulated time.
struct rom_not_started : std::runtime_error {
  rom_not_started() : std::runtime_error("the ROM did not start: it reached no editor in six seconds") {}
};

/// What a boot leaves: the machine at its editor's first wait, and what the
/// session learnt of its ROM there.  A session on the same ROM given one
/// starts from it instead of booting again, which spares it the 16 to 100
/// frames a boot runs: for a caller that starts many runs (a fuzzer, a
/// debugger's restarts).
struct booted_machine {
  machine_image image;
  std::uint64_t frames = 0;  // the machine's clock there
  editor_frame editor;
  std::uint16_t ppc = 0;  // PPC, SUBPPC and FLAGS as the boot left them
  std::uint8_t subppc = 0, flags = 0;
};

class session {
 public:
  session(std::span<const unsigned char> rom, std::span<const unsigned char> tape, const std::string& tape_name,
          run_settings how);
  /// A run that goes on from a snapshot: the machine booted on the ROM (so
  /// that its editor is known), then put as the snapshot left it; no tape,
  /// and frames counted from there.
  session(std::span<const unsigned char> rom, const machine_image& snapshot, run_settings how);

  /// Every statement start from now on is told to `o`.
  void observe(statement_observer o);
  /// Runs until the run ends, or until `stop` holds at a statement start:
  /// then nothing is returned, the machine stands behind the ROM's step of
  /// SUBPPC, and the next call goes on from there.  The first call boots
  /// the machine and puts LOAD "" in.
  std::optional<run_result> run_until(const statement_test& stop);
  /// The same for at most `frames` frames more: nothing is returned then
  /// either, and the run goes on from there, so that a debugger can look
  /// at its client between slices of a run that never starts a statement
  /// (a wait for INPUT, machine code).
  std::optional<run_result> run_until(const statement_test& stop, unsigned long frames);
  run_result run();
  /// The machine starts from `b`, a boot of another session on the same
  /// ROM, instead of booting: before the first run only.
  void boot_from(booted_machine b) { booted_ = std::move(b); }
  /// What this session's boot left, once it has booted.
  const std::optional<booted_machine>& booted() const { return booted_; }

  const std::optional<run_result>& ended() const { return ended_; }
  const std::optional<statement_start>& where() const { return where_; }
  /// What SAVE saved, with run_settings::save.
  const tape_recorder& saved() const { return recorder_; }
  const machine& state() const { return m_; }
  machine& state() { return m_; }
  /// Frames since the run began.
  unsigned long frame() const { return frame_; }
  /// Types these keys, as -k types them, once the keys given before are
  /// all typed; false while some are still to be typed.
  bool type(std::vector<key_item> keys);
  /// CHARS as the ROM set it when it started: its own character set.
  std::optional<std::uint16_t> rom_chars() const { return rom_chars_; }
  /// One watcher at most; nullptr for none.
  void watch(run_watcher* w) { watcher_ = w; }
  /// Connects the listeners to the ULA's port and to the tape deck.
  void listen(ula_listener* ula, tape_listener* tape) {
    m_.listen(ula);
    deck_.listen(tape);
  }

 private:
  // A jump to 0 starts the machine afresh.
  static constexpr std::uint16_t reset_address = 0;
  // What the boot leaves in PPC, SUBPPC and FLAGS, and every start afresh
  // leaves again: no report does.
  struct machine_state {
    std::uint16_t ppc;
    std::uint8_t subppc, flags;
    bool operator==(const machine_state&) const = default;
  };

  void start();
  void boot();
  bool ends_at(const ending& e) const;
  std::optional<run_result> offer(run_result r);
  std::string tape_ended() const;
  run_result reported(const ending& e) const;
  key_chord keys_for(unsigned long frame, bool& left);
  void begin_frame();
  bool statement_stop(const statement_test& stop);
  std::optional<run_result> in_frame(const statement_test& stop, bool& paused);
  std::optional<run_result> frame_end();
  run_result key_wait_ending() const;
  run_result at_the_limit() const;
  ending report_ending() const;
  ending reset_ending() const;
  ending ending_of(ending::kind_t kind, unsigned line, std::string detail) const;
  run_result end(run_result r);

  machine m_;
  tape_deck deck_;
  tape_recorder recorder_;
  run_settings how_;
  bool trap_;
  bool keyword_keys_;
  std::optional<typist> typed_;  // -k
  std::vector<typist> timed_;    // --key-at
  std::vector<statement_observer> observers_;
  int waits_ = 0;         // frames in a row in which the program waited for a key
  int stuck_ = 0;         // frames in a row in the loader with the tape at its end
  bool entered_ = false;  // LOAD "" has been taken
  bool started_ = false;
  // The frame being run, and what its start set up.
  unsigned long frame_ = 0;
  bool in_frame_ = false;
  bool left_ = false;         // keys still to type
  bool waited_ = false;       // the program waited for a key in this frame
  std::uint16_t input_ = 0;   // the keyboard's input routine, watched
  key_chord last_keys_{};     // the keys that went down last
  bool answer_save_ = false;  // SAVE waits for its key: press one
  editor_frame editor_;
  machine_state fresh_{};
  unsigned last_line_ = 0;          // the program line last seen running
  std::optional<run_result> held_;  // an ending the run went on through (--until)
  std::optional<statement_start> where_;
  std::optional<run_result> ended_;
  std::optional<machine_image> snapshot_;
  std::optional<booted_machine> booted_;
  run_watcher* watcher_ = nullptr;
  std::optional<std::uint16_t> rom_chars_;
};

/// The boot of one ROM kept for the sessions to come: a debugger's
/// restarts, a fuzzer's runs.
class boot_cache {
 public:
  /// Before the session's first run: it starts from the boot kept, when
  /// that was made on `rom`.
  void give(session& s, std::span<const unsigned char> rom) const {
    if (booted_ && std::equal(rom.begin(), rom.end(), rom_.begin(), rom_.end())) s.boot_from(*booted_);
  }
  /// After its first run: its boot is kept, in place of one on another ROM.
  void keep(const session& s, std::span<const unsigned char> rom) {
    if (!s.booted()) return;
    rom_.assign(rom.begin(), rom.end());
    booted_ = s.booted();
  }

 private:
  std::vector<unsigned char> rom_;
  std::optional<booted_machine> booted_;
};

}  // namespace quorvane::spectrum
