// quorvane's headless 48K Spectrum: a BASIC program loaded from its tape
// and run on an emulated machine with the ROM of your choice, the keys
// typed as a person types them, for a test to look at how it ended or a
// debugger to stop it between statements.
//
// An emulator keeps all of its state in itself: two may run one after the
// other or at once on two threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::spectrum {

/// PPC while the ROM runs the edit line: a command typed, not a line of
/// the program.
inline constexpr unsigned command_line = 0xFFFE;

/// A BASIC statement as the ROM starts it: the moment it steps SUBPPC on to
/// the statement, before the statement's command runs.
struct statement_start {
  unsigned line = 0;         // PPC: the line, or command_line
  unsigned statement = 0;    // SUBPPC: 1 for the first of the line
  std::uint64_t frame = 0;   // frames since the run began
  std::uint64_t tstate = 0;  // T-states since power on
};

/// Told of every statement as it starts.
using statement_observer = std::function<void(const statement_start&)>;
/// Asked at every statement start whether the run is to stop there.
using statement_test = std::function<bool(const statement_start&)>;

/// How a run ended.
struct ending {
  enum kind_t {
    report,   // the ROM printed a report: code, line, statement
    waiting,  // the program waits for a key with nothing left to type
    running,  // still running at the frame limit
    loading,  // the ROM still loads with the tape at its end
    reset,    // the machine started afresh (NEW, RANDOMIZE USR 0, a jump to 0)
    refused,  // the editor refused a typed line: detail holds it, '?' where it stopped
  } kind = running;
  char code = '0';          // report: '0' to '9', 'A' to 'R'
  unsigned line = 0;        // report: PPC, 0 for a command; waiting, running: the line being run
  unsigned statement = 0;   // report: SUBPPC
  unsigned long frame = 0;  // frames since the run began
  std::string detail;       // what more there is to say: the refused line, the tape still playing
};

/// The exit status of each ending, one table for every program that runs
/// BASIC: 2 is "could not try" (a file, a ROM, a tape that did not load).
enum ending_status : int {
  status_ok = 0,             // 0 OK or 9 STOP statement
  status_report = 1,         // any other report
  status_could_not_try = 2,  // not an ending: the run could not be made
  status_running = 3,        // still running at the limit
  status_waiting = 4,        // waiting for a key with nothing left to type
  status_reset = 5,          // the machine reset itself
  status_refused = 6,        // the editor refused a typed line
};

/// The line that tells the ending ("0 OK, 30:1", "still running at frame
/// 1500, line 120", ...), without a line end.
std::string describe(const ending& e);

/// The exit status of a run that ended so.
int exit_status(const ending& e);

/// What the emulator is told.
struct emulator_settings {
  std::vector<std::string> keys;  // typed when the program reads the keyboard, as quorvane-run's -k
  struct timed_keys {
    unsigned long frame;
    std::string keys;
  };
  std::vector<timed_keys> keys_at;  // pressed from a frame on, as --key-at
  unsigned long frames = 1500;      // the limit, counted from the start of the run
  int key_hold = 3;                 // frames a key the program polls for is held, as --key-hold
  bool real_tape = false;           // every block played as its signal
};

/// The headless Spectrum, booted on its ROM, with a tape in the deck that
/// LOAD "" loads.
class emulator {
 public:
  /// `rom` is a 16384-byte ROM image; `tape` a tape file of any kind
  /// libspectrum reads (TAP, TZX, PZX, CSW, WAV), `name` its name in
  /// messages.  Throws std::runtime_error, whose what() is the message, for
  /// a tape that cannot be read or keys that no key types.
  emulator(std::span<const unsigned char> rom, std::span<const unsigned char> tape, const std::string& name,
           const emulator_settings& how);
  ~emulator();
  emulator(const emulator&) = delete;
  emulator& operator=(const emulator&) = delete;

  /// Adds an observer of every statement start from now on.
  void observe(statement_observer o);

  /// Runs on until the run ends (its ending is returned) or `stop` holds
  /// at the start of a statement (nothing is returned: the machine stands
  /// there, and a later call goes on from it).  The first call boots the
  /// machine and puts LOAD "" in.
  std::optional<ending> run_until(const statement_test& stop);
  /// Runs to the end.
  ending run();

  /// The ending, once the run has one.
  std::optional<ending> ended() const;
  /// The statement that started last, if any did.
  std::optional<statement_start> where() const;

  /// The 64K the CPU sees; a write to the ROM is ignored, as the CPU's is.
  std::uint8_t peek(std::uint16_t addr) const;
  void poke(std::uint16_t addr, std::uint8_t value);
  /// The screen as text, 24 rows of 32 cells (quorvane-run's --text).
  std::string screen_text() const;

 private:
  struct state;
  std::unique_ptr<state> s_;
};

}  // namespace quorvane::spectrum
