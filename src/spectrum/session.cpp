#include "spectrum/session.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/diag.h"
#include "core/tokens.h"
#include "spectrum/edit_line.h"
#include "spectrum/system_vars.h"
#include "spectrum/typist.h"

namespace quorvane::spectrum {
namespace {

// OpenSE BASIC reaches its editor within about 16 frames of reset; the
// Sinclair ROM tests all of its RAM first and needs between 75 and 100.
constexpr int boot_frames = 300;
// LOAD "" as the editor holds it: the keyword's token and two quotes.
constexpr std::array<std::uint8_t, 3> load_command = {tok::load, '"', '"'};
// PPC while the edit line runs; the report names it line 0.
constexpr unsigned edit_line_ppc = 0xFFFE;
// ENTER behind LOAD "" is held this long, and no key wait counts meanwhile.
constexpr unsigned long enter_frames = 3;
// and then let go as long as any typed key, before the first of -k.
constexpr unsigned long released_frames = 6;
// The ROM's tape loader, LD-BYTES to LD-8-BITS: a second in there with the
// tape at its end is a loader that waits for a signal that will not come.
constexpr std::uint16_t loader_first = ld_bytes, loader_end = 0x0605;
constexpr int stuck_frames = 50;

key_chord merge(key_chord a, const key_chord& b) {
  for (int r = 0; r < 8; ++r) a[r] |= b[r];
  return a;
}

// The ROM starts a statement by stepping SUBPPC on by one, with no error
// pending, while it runs (not while it checks the syntax of a typed line).
// Reporting STOP or BREAK steps it on too, with the report in ERR_NR.
// The step is the instruction INC (IY+SUBPPC), which the write stops
// behind: a jump sets SUBPPC with LD (IY+SUBPPC),D to one less than its
// statement, and when that is one more than before (a RETURN to the
// statement behind its GO SUB) it is no start of a statement.
bool starts_statement(const machine& m) {
  auto pc = static_cast<std::uint16_t>(m.reg(regPC));
  bool incremented =
      m.peek(static_cast<std::uint16_t>(pc - 3)) == 0xFD && m.peek(static_cast<std::uint16_t>(pc - 2)) == 0x34;
  return incremented && m.peek(sysvar::subppc) == std::uint8_t(m.written_over() + 1) &&
         m.peek(sysvar::err_nr) == 0xFF && (m.peek(sysvar::flags) & 0x80);
}

}  // namespace

session::session(std::span<const unsigned char> rom, std::span<const unsigned char> tape, const std::string& tape_name,
                 run_settings how)
    : m_(rom),
      deck_(tape, tape_name, how.real_tape),
      how_(std::move(how)),
      trap_(has_rom_loader(rom)),
      keyword_keys_(has_keyword_keys(rom)) {
  m_.insert_tape(&deck_);
}

void session::boot() {
  std::uint16_t watched = 0;
  for (int frame = 0; frame < boot_frames; ++frame) {
    // The channel table is only set up a few frames after reset.
    m_.unwatch(watched);
    watched = keyboard_input(m_);
    m_.watch(watched);
    while (m_.run(true))
      if (frame > 0 && waits_for_key(m_)) {
        m_.unwatch(watched);
        return;
      }
  }
  throw fatal_error("quorvane-run: the ROM never reached its editor\n");
}

bool session::ends_at(bool input_wait) const {
  switch (how_.until) {
    case run_settings::until_t::any:
      return true;
    case run_settings::until_t::report:
      return !input_wait;
    case run_settings::until_t::idle:
      return true;
    case run_settings::until_t::frames:
      return false;
  }
  return true;
}

ending session::report_ending(unsigned long frame) const {
  ending e;
  e.kind = ending::report;
  e.code = report_code(m_.peek(sysvar::err_nr));
  e.line = m_.peek16(sysvar::ppc);
  if (e.line >= edit_line_ppc) e.line = 0;  // a command, not a line of the program
  e.statement = m_.peek(sysvar::subppc);
  // Behind STOP and BREAK the ROM steps SUBPPC on to the next statement,
  // where CONTINUE goes on, once it has printed the report.
  if ((e.code == '9' || e.code == 'L') && e.statement > 0) --e.statement;
  e.frame = frame;
  return e;
}

// R Tape loading error: which block did not load, and why.
run_result session::reported(const ending& e) const {
  if (e.code != 'R') return {e, std::nullopt};
  const auto& f = deck_.last_failure();
  if (!f) return {e, "the ROM could not load the tape"};
  return {e, "block " + std::to_string(f->block) + " did not load: " + f->why};
}

std::string session::tape_ended() const {
  std::string why = "the tape ended after block " + std::to_string(deck_.blocks() - 1) + " with the ROM still loading";
  if (const auto& f = deck_.last_failure()) why += " (block " + std::to_string(f->block) + ": " + f->why + ")";
  return why;
}

void session::observe(statement_observer o) { observers_.push_back(std::move(o)); }

void session::start() {
  if (started_) return;
  started_ = true;
  boot();
  put_edit_line(m_, load_command);
  m_.poke(sysvar::err_nr, 0xFF);
  deck_.play(m_.now());
  if (trap_) m_.watch(ld_bytes);
  typed_.emplace(how_.keys, false, keyword_keys_);
  for (const auto& t : how_.keys_at) timed_.emplace_back(t.keys, true, keyword_keys_);
}

run_result session::run() { return *run_until({}); }

run_result session::end(run_result r) {
  ended_ = std::move(r);
  m_.watch_write(machine::none);
  return *ended_;
}

std::optional<run_result> session::run_until(const statement_test& stop) { return run_until(stop, ULONG_MAX); }

std::optional<run_result> session::run_until(const statement_test& stop, unsigned long frames) {
  if (ended_) return ended_;
  start();
  // Only a run that someone watches stops at each statement.
  m_.watch_write(observers_.empty() && !stop ? machine::none : sysvar::subppc);
  for (unsigned long slice = 0; frame_ < how_.frames; ++slice) {
    if (slice == frames) return std::nullopt;
    if (!in_frame_) begin_frame();
    bool paused = false;
    if (auto r = in_frame(stop, paused)) return end(*r);
    if (paused) return std::nullopt;
    if (auto r = frame_end()) return end(*r);
    ++frame_;
  }
  ending e;
  e.kind = ending::running;
  e.line = m_.peek16(sysvar::ppc);
  e.frame = how_.frames;
  return end({e, std::nullopt});
}

bool session::type(std::vector<key_item> keys) {
  start();
  if (!typed_->done()) return false;
  typed_.emplace(std::move(keys), false, keyword_keys_);
  return true;
}

// ENTER behind LOAD "" first, then the keys of -k and of --key-at; `left`
// is set while any key is still to be typed.
key_chord session::keys_for(unsigned long frame, bool& left) {
  key_chord keys{};
  left = !typed_->done();
  if (frame < enter_frames && !entered_) {
    keys[enter_row] = 1 << enter_bit;
  } else if (frame >= enter_frames + released_frames) {
    keys = typed_->frame(m_, waits_ > 0);
  }
  for (std::size_t i = 0; i < timed_.size(); ++i) {
    if (frame < how_.keys_at[i].frame) {
      left = true;
    } else {
      left = left || !timed_[i].done();
      keys = merge(keys, timed_[i].frame(m_, true));
    }
  }
  return keys;
}

// The keys of the frame go down once, as it starts, and the keyboard's
// input routine is watched for a wait.
void session::begin_frame() {
  in_frame_ = true;
  waited_ = false;
  m_.set_keys(keys_for(frame_, left_));
  input_ = keyboard_input(m_);
  m_.watch(input_);
}

// A stop behind a write of SUBPPC: a statement starts, which the observers
// hear of; true when the run is to stop there.
bool session::statement_stop(const statement_test& stop) {
  if (!starts_statement(m_)) return false;
  where_ = statement_start{m_.peek16(sysvar::ppc), m_.peek(sysvar::subppc), frame_, m_.now()};
  for (const auto& o : observers_) o(*where_);
  return stop && stop(*where_);
}

// The frame run on, stopped at the tape loader (which the deck answers),
// at the keyboard's input routine (a wait for a key, which ends the run
// when nothing is left to type) and at each statement when watched.
std::optional<run_result> session::in_frame(const statement_test& stop, bool& paused) {
  while (m_.run(true)) {
    if (m_.last_stop() == machine::stop::write) {
      if (statement_stop(stop)) {
        paused = true;
        return std::nullopt;
      }
      continue;
    }
    std::uint16_t pc = m_.reg(regPC);
    if (trap_ && pc == ld_bytes) {
      // LOAD "" runs: ENTER has been taken, and a program that loads at
      // once must not find it still down.
      if (frame_ < enter_frames) entered_ = true, m_.set_keys({});
      if (deck_.ended()) return run_result{ending{ending::loading, '0', 0, 0, frame_, {}}, tape_ended()};
      deck_.load_at_once(m_);
    } else if (pc == input_ && frame_ >= enter_frames && waits_for_key(m_)) {
      waited_ = true;
      bool input_wait = m_.peek(sysvar::flagx) & 0x20;
      if (!left_ && ends_at(input_wait)) {
        m_.unwatch(input_);
        if (input_wait)
          return run_result{ending{ending::waiting, '0', m_.peek16(sysvar::ppc), 0, frame_, {}}, std::nullopt};
        return reported(report_ending(frame_));
      }
    }
  }
  return std::nullopt;
}

// What the frame's end tells: PAUSE 0 waiting, a loader stuck at the end of
// the tape.
std::optional<run_result> session::frame_end() {
  in_frame_ = false;
  m_.unwatch(input_);
  if (trap_) m_.watch(ld_bytes);
  if (in_pause_for_key(m_)) {
    waited_ = true;
    if (!left_ && ends_at(true))
      return run_result{ending{ending::waiting, '0', m_.peek16(sysvar::ppc), 0, frame_, {}}, std::nullopt};
  }
  waits_ = waited_ ? waits_ + 1 : 0;
  std::uint16_t pc = m_.reg(regPC);
  stuck_ = deck_.ended() && pc >= loader_first && pc < loader_end ? stuck_ + 1 : 0;
  if (stuck_ >= stuck_frames) return run_result{ending{ending::loading, '0', 0, 0, frame_, {}}, tape_ended()};
  return std::nullopt;
}

}  // namespace quorvane::spectrum
