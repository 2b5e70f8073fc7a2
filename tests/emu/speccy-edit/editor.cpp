#include "editor.h"

#include <stdexcept>

#include "spectrum/edit_line.h"
#include "spectrum/keys.h"
#include "spectrum/report.h"
#include "spectrum/system_vars.h"

namespace speccy {

namespace sysvar = quorvane::spectrum::sysvar;
using quorvane::spectrum::machine;

namespace {

constexpr int kBootFrames = 300;
// A line is taken within a few frames; the listing that follows an
// accepted line takes a few more.  Ten seconds of emulated time means the
// machine has hung.
constexpr int kLineFrames = 500;
// The ROM keeps a released key in its key map for five frames; another
// press of the same key before then counts as the key held down.
constexpr int kKeyMapFrames = 10;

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

}  // namespace

Editor::Editor(std::vector<unsigned char> rom) : rom_(std::move(rom)) { boot(); }

void Editor::boot() {
  m_ = std::make_unique<machine>(rom_);
  std::uint16_t watched = 0;
  for (int frame = 0; frame < kBootFrames; ++frame) {
    // The channel table is only set up a few frames after reset.
    m_->unwatch(watched);
    watched = quorvane::spectrum::keyboard_input(*m_);
    m_->watch(watched);
    while (m_->run(true))
      if (frame > 0 && quorvane::spectrum::waits_for_key(*m_)) {
        m_->unwatch(watched);
        return;
      }
  }
  throw std::runtime_error("the ROM never reached its editor");
}

bool Editor::wait_for_free_keyboard() {
  for (int frame = 0; frame < kKeyMapFrames; ++frame) {
    if ((m_->peek(sysvar::kstate) & 0x80) && (m_->peek(sysvar::kstate + 4) & 0x80)) return true;
    m_->run(false);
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
  Entered e = type_and_enter(line);
  if (!e.finished) return out;
  std::uint16_t e_line = m_->peek16(sysvar::e_line);
  if (m_->peek(e_line) == 0x0D) return read_accepted(number);
  out.kind = EditOutcome::refused;
  out.error_at = typed_offset(line, e.edited, e.error_at) - int(digits);
  out.report = quorvane::spectrum::report_code(e.err_nr);
  return out;
}

// One frame, stopped at every instruction: notes the first error that the syntax pass raises, and where, before the
// editor tidies it away.  True once the editor waits for a key again.
bool Editor::run_frame_until_waiting(Entered& e, bool& taken) {
  std::uint16_t input = quorvane::spectrum::keyboard_input(*m_);
  m_->watch_every(true);
  auto note = [&] {
    if (taken && e.err_nr == 0xFF && m_->peek(sysvar::err_nr) != 0xFF) {
      e.err_nr = m_->peek(sysvar::err_nr);
      for (std::uint16_t a = m_->peek16(sysvar::e_line); a < m_->peek16(sysvar::worksp); ++a)
        e.edited.push_back(m_->peek(a));
      e.error_at = std::uint16_t(m_->peek16(sysvar::x_ptr) - m_->peek16(sysvar::e_line));
    }
    if (m_->peek(sysvar::flags) & 0x20) taken = true;
  };
  while (m_->run(true)) {
    note();
    if (taken && m_->reg(regPC) == input && quorvane::spectrum::waits_for_key(*m_)) {
      m_->watch_every(false);
      return true;
    }
  }
  m_->watch_every(false);
  return false;
}

// Types the line into the emptied edit line, presses ENTER, and runs until
// the editor asks for a key again; not finished if it did not within
// kLineFrames (the machine is then booted afresh).
Editor::Entered Editor::type_and_enter(const Bytes& line) {
  Entered e;
  quorvane::spectrum::put_edit_line(*m_, line);
  if (!wait_for_free_keyboard()) {
    boot();
    return e;
  }
  // ERR_NR says OK, as it does after any line the editor has dealt with
  // (after reset it holds 0): the first report raised from here on is the
  // line's.
  m_->poke(sysvar::err_nr, 0xFF);
  quorvane::spectrum::key_chord enter{};
  enter[quorvane::spectrum::enter_row] = 1 << quorvane::spectrum::enter_bit;
  m_->set_keys(enter);
  bool taken = false;
  for (int frame = 0; frame < kLineFrames && !e.finished; ++frame) {
    e.finished = run_frame_until_waiting(e, taken);
    if (taken) m_->set_keys({});
  }
  m_->set_keys({});
  if (!e.finished) boot();
  return e;
}

// The line now stands in the program between PROG and VARS; its bytes are
// copied out and the line taken away again.
EditOutcome Editor::read_accepted(unsigned number) {
  EditOutcome out;
  out.kind = EditOutcome::accepted;
  std::uint16_t at = m_->peek16(sysvar::prog), vars = m_->peek16(sysvar::vars);
  while (at < vars) {
    unsigned n = m_->peek(at) << 8 | m_->peek(std::uint16_t(at + 1));  // line numbers are big-endian
    std::uint16_t len = m_->peek16(std::uint16_t(at + 2));
    if (n == number) {
      for (unsigned i = 0; i < len; ++i) out.body.push_back(m_->peek(std::uint16_t(at + 4 + i)));
      quorvane::spectrum::reclaim(*m_, at, std::uint16_t(len + 4));
      break;
    }
    at = std::uint16_t(at + 4 + len);
  }
  return out;
}

}  // namespace speccy
