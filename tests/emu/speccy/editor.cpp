#include "editor.h"

#include <stdexcept>

namespace speccy {

namespace {

// System variables of the 48K machine.
constexpr uint16_t kKState = 0x5C00;  // two 4-byte key maps, KSTATE-0 and KSTATE-4
constexpr uint16_t kErrNr = 0x5C3A;   // report code less one; 0xFF while all is well
constexpr uint16_t kFlags = 0x5C3B;   // bit 5: a new key is waiting
constexpr uint16_t kTvFlag = 0x5C3C;  // bit 3: the edit line must be printed again
constexpr uint16_t kMode = 0x5C41;    // the cursor mode, 0 for K, L or C
constexpr uint16_t kPpc = 0x5C45;     // the line being run
constexpr uint16_t kSubPpc = 0x5C47;  // and the statement in it
constexpr uint16_t kVars = 0x5C4B;    // first of the pointers into dynamic memory
constexpr uint16_t kChans = 0x5C4F;
constexpr uint16_t kProg = 0x5C53;
constexpr uint16_t kELine = 0x5C59;
constexpr uint16_t kKCur = 0x5C5B;
constexpr uint16_t kXPtr = 0x5C5F;
constexpr uint16_t kWorksp = 0x5C61;
constexpr uint16_t kStkend = 0x5C65;
// VARS, DEST, CHANS, CURCHL, PROG, NXTLIN, DATADD, E_LINE, K_CUR, CH_ADD,
// X_PTR, WORKSP, STKBOT and STKEND lie in this order from VARS on: the
// fourteen pointers that move whenever room is made or reclaimed.
constexpr int kMovingPointers = 14;

constexpr uint8_t kEnter = 0x0D;
// ENTER on the keyboard matrix: half-row 6, bit 0.
constexpr int kEnterRow = 6, kEnterBit = 0;

constexpr int kBootFrames = 200;
// A line is taken within a few frames; the listing that follows an
// accepted line takes a few more.  Ten seconds of emulated time means the
// machine has hung.
constexpr int kLineFrames = 500;
// A command that runs a program has a minute; loading, the tape's length
// on top.
constexpr int kCommandFrames = 3000;
// The ROM keeps a released key in its key map for five frames; another
// press of the same key before then counts as the key held down.
constexpr int kKeyMapFrames = 10;
// The ROM insists on this many bytes between STKEND and the machine stack.
constexpr unsigned kStackMargin = 80;

// The input routine of channel 'K', the first channel: the editor calls it
// over and over while it waits for a key.
uint16_t keyboard_input(const Machine& m) { return m.peek16(uint16_t(m.peek16(kChans) + 2)); }

// True before an instruction when the editor is waiting for a key: it is
// calling the keyboard's input routine with no key to hand and the edit
// line already printed.
bool editor_waiting(const Machine& m, uint16_t input) {
  return m.pc() == input && !(m.peek(kFlags) & 0x20) && !(m.peek(kTvFlag) & 0x08);
}

// ERR_NR holds the report's number less one: 0xFF is report 0, OK.
// OpenSE sets bit 7 as well.
char report_code(uint8_t err_nr) {
  if (err_nr == 0xFF) return '0';
  int code = (err_nr & 0x7F) + 1;
  return char(code < 10 ? '0' + code : 'A' + code - 10);
}

// The offset in the typed line of the byte at `at` in the edit line as the
// syntax pass left it: that pass has put a 0x0E and five bytes behind every
// number and every DEF FN parameter it has read so far.  Those six bytes
// are passed over; every other byte is one that was typed.  A ROM that
// rewrites the line on ENTER (OpenSE makes tokens of keywords inside
// names) leaves bytes that were never typed: from the first of them on,
// the edit line's bytes count one for one.
int typed_offset(const Bytes& typed, const Bytes& edited, size_t at) {
  size_t i = 0, j = 0;
  while (j < at && j < edited.size()) {
    if (i < typed.size() && edited[j] == typed[i]) {
      ++i;
      ++j;
    } else if (edited[j] == 0x0E && j + 6 <= at) {
      j += 6;
    } else {
      return int(i + (at - j));
    }
  }
  return int(i);
}

// Pointers into dynamic memory above `at` move by `delta`, exactly as the
// ROM moves them when it makes or reclaims room.
void move_pointers(Machine& m, uint16_t at, int delta) {
  for (int i = 0; i < kMovingPointers; ++i) {
    uint16_t var = uint16_t(kVars + 2 * i);
    uint16_t p = m.peek16(var);
    if (p > at) m.poke16(var, uint16_t(p + delta));
  }
}

}  // namespace

Editor::Editor(std::string rom_path) : rom_path_(std::move(rom_path)) { boot(); }

void Editor::boot() {
  m_ = std::make_unique<Machine>(rom_path_);
  for (int frame = 0; frame < kBootFrames; ++frame) {
    // The channel table is only set up a few frames after reset.
    uint16_t input = keyboard_input(*m_);
    if (m_->run_until([&](const Machine& m) { return frame > 0 && editor_waiting(m, input); })) return;
  }
  throw std::runtime_error("the ROM " + rom_path_ + " never reached its editor");
}

// Opens n bytes at `at`: everything from there up to STKEND moves up.
void Editor::make_room(uint16_t at, uint16_t n) {
  uint16_t top = m_->peek16(kStkend);
  if (unsigned(top) + n + kStackMargin > m_->sp()) throw std::length_error("no room for the line");
  move_pointers(*m_, at, n);
  for (unsigned a = top + 1u; a-- > at;) m_->poke(uint16_t(a + n), m_->peek(uint16_t(a)));
}

// Takes out the n bytes at `at`: everything above them moves down.
void Editor::reclaim(uint16_t at, uint16_t n) {
  uint16_t top = m_->peek16(kStkend);
  move_pointers(*m_, at, -int(n));
  for (unsigned a = at + n; a <= top; ++a) m_->poke(uint16_t(a - n), m_->peek(uint16_t(a)));
}

// What the editor does to start afresh: the edit line is emptied down to
// its ENTER, the cursor goes to its start and the error marker away.
void Editor::clear_edit_line() {
  uint16_t start = m_->peek16(kELine);
  uint16_t end = uint16_t(m_->peek16(kWorksp) - 2);  // the ENTER, then the 0x80 end marker
  if (end > start) reclaim(start, uint16_t(end - start));
  m_->poke16(kKCur, start);
  m_->poke(kMode, 0);
  m_->poke16(kXPtr, 0);
}

bool Editor::wait_for_free_keyboard() {
  for (int frame = 0; frame < kKeyMapFrames; ++frame) {
    if ((m_->peek(kKState) & 0x80) && (m_->peek(kKState + 4) & 0x80)) return true;
    m_->run_frame();
  }
  return false;
}

EditOutcome Editor::enter(const Bytes& line) {
  size_t digits = 0;
  unsigned number = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && number < 65536)
    number = number * 10 + (line[digits++] - '0');
  if (number == 0) throw std::invalid_argument("a program line starts with its number, 1 or more");

  EditOutcome out;
  Entered e = type_and_enter(line, kLineFrames, false);
  if (!e.finished) return out;
  uint16_t e_line = m_->peek16(kELine);
  if (m_->peek(e_line) == kEnter) return read_accepted(number);
  out.kind = EditOutcome::refused;
  out.error_at = typed_offset(line, e.edited, e.error_at) - int(digits);
  out.report = report_code(e.err_nr);
  return out;
}

std::optional<Report> Editor::command(const Bytes& line, std::unique_ptr<TapePlayer> tape) {
  int frames = kCommandFrames;
  if (tape) {
    frames += int(tape->length() / kFrameTStates);
    m_->insert_tape(std::move(tape));
  }
  Entered e = type_and_enter(line, frames, m_->tape() != nullptr);
  m_->insert_tape(nullptr);
  if (!e.finished) return std::nullopt;
  // The report stays in ERR_NR, and where it stopped in PPC and SUBPPC,
  // until the next line is entered.
  return Report{report_code(m_->peek(kErrNr)), m_->peek16(kPpc), m_->peek(kSubPpc)};
}

// Types the line into the emptied edit line, presses ENTER, and runs until
// the editor asks for a key again; false if it did not within max_frames
// (the machine is then booted afresh).  Notes the first error that the
// syntax pass raises, and where, before the editor tidies it away.
Editor::Entered Editor::type_and_enter(const Bytes& line, int max_frames, bool play_tape) {
  Entered e;
  clear_edit_line();
  uint16_t at = m_->peek16(kKCur);
  make_room(at, uint16_t(line.size()));
  for (size_t i = 0; i < line.size(); ++i) m_->poke(uint16_t(at + i), line[i]);
  m_->poke16(kKCur, uint16_t(at + line.size()));

  if (!wait_for_free_keyboard()) {
    boot();
    return e;
  }
  // ERR_NR says OK, as it does after any line the editor has dealt with
  // (after reset it holds 0): the first report raised from here on is the
  // line's.
  m_->poke(kErrNr, 0xFF);
  uint16_t input = keyboard_input(*m_);
  bool taken = false;
  auto done = [&](const Machine& m) {
    if (taken && e.err_nr == 0xFF && m.peek(kErrNr) != 0xFF) {
      // The error restart has just set X_PTR and the report; the editor
      // soon strips the hidden numbers and forgets X_PTR once it has
      // printed the '?'.
      e.err_nr = m.peek(kErrNr);
      for (uint16_t a = m.peek16(kELine); a < m.peek16(kWorksp); ++a) e.edited.push_back(m.peek(a));
      e.error_at = uint16_t(m.peek16(kXPtr) - m.peek16(kELine));
    }
    // The frame interrupt's keyboard scan has seen ENTER once FLAGS says
    // a new key is waiting; the editor takes it at once.
    if (m.peek(kFlags) & 0x20) taken = true;
    return taken && editor_waiting(m, input);
  };
  // ENTER stays down until the keyboard scan has seen it; the tape starts
  // with it, as a person presses PLAY.
  m_->press(kEnterRow, kEnterBit);
  for (int frame = 0; frame < max_frames && !e.finished; ++frame) {
    e.finished = m_->run_until(done);
    if (taken) m_->release_all();
    if (taken && play_tape && !m_->tape()->playing()) m_->tape()->start(m_->now());
  }
  m_->release_all();
  if (!e.finished) boot();
  return e;
}

// The line now stands in the program between PROG and VARS; its bytes are
// copied out and the line taken away again.
EditOutcome Editor::read_accepted(unsigned number) {
  EditOutcome out;
  out.kind = EditOutcome::accepted;
  uint16_t at = m_->peek16(kProg), vars = m_->peek16(kVars);
  while (at < vars) {
    unsigned n = m_->peek(at) << 8 | m_->peek(uint16_t(at + 1));  // line numbers are big-endian
    uint16_t len = m_->peek16(uint16_t(at + 2));
    if (n == number) {
      for (unsigned i = 0; i < len; ++i) out.body.push_back(m_->peek(uint16_t(at + 4 + i)));
      reclaim(at, uint16_t(len + 4));
      break;
    }
    at = uint16_t(at + 4 + len);
  }
  return out;
}

}  // namespace speccy
