#include "spectrum/session.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/diag.h"
#include "core/tokens.h"
#include "spectrum/edit_line.h"
#include "spectrum/key_wait.h"
#include "spectrum/system_vars.h"
#include "spectrum/typist.h"

namespace quorvane::spectrum {
namespace {

// OpenSE BASIC reaches its editor within about 16 frames of reset; the
// Sinclair ROM tests all of its RAM first and needs between 75 and 100.  A
// ROM that has not in six seconds did not start.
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

key_chord enter_chord() {
  key_chord k{};
  k[enter_row] = 1 << enter_bit;
  return k;
}

// A line as a report names it: a command is line 0.
std::string line_name(unsigned ppc) { return std::to_string(ppc >= edit_line_ppc ? 0 : ppc); }

key_chord merge(key_chord a, const key_chord& b) {
  for (std::size_t r = 0; r < a.size(); ++r) a[r] |= b[r];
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

session::session(std::span<const unsigned char> rom, const machine_image& snapshot, run_settings how)
    : m_(rom),
      how_(std::move(how)),
      trap_(has_rom_loader(rom)),
      keyword_keys_(has_keyword_keys(rom)),
      snapshot_(snapshot) {
  m_.insert_tape(&deck_);
}

void session::boot() {
  if (booted_) {
    m_.restore(booted_->image);
    m_.set_frames(booted_->frames);
    editor_ = booted_->editor;
    fresh_ = {booted_->ppc, booted_->subppc, booted_->flags};
    return;
  }
  std::uint16_t watched = 0;
  for (int frame = 0; frame < boot_frames; ++frame) {
    // The channel table is only set up a few frames after reset.
    m_.unwatch(watched);
    watched = keyboard_input(m_);
    m_.watch(watched);
    while (m_.run(true))
      if (frame > 0 && waits_for_key(m_)) {
        m_.unwatch(watched);
        editor_ = editor_frame_of(m_);
        fresh_ = {m_.peek16(sysvar::ppc), m_.peek(sysvar::subppc), m_.peek(sysvar::flags)};
        booted_ = booted_machine{m_.image(), m_.frames(), editor_, fresh_.ppc, fresh_.subppc, fresh_.flags};
        return;
      }
  }
  throw rom_not_started();
}

// A run ends at its first ending, but --until report waits on through key
// waits and --until frames through everything; what it went through is
// told at the limit when it is where the machine still stands.
bool session::ends_at(const ending& e) const {
  switch (how_.until) {
    case run_settings::until_t::any:
    case run_settings::until_t::idle:
      return true;
    case run_settings::until_t::report:
      return e.kind != ending::waiting;
    case run_settings::until_t::frames:
      return false;
  }
  return true;
}

std::optional<run_result> session::offer(run_result r) {
  if (ends_at(r.end)) return r;
  held_ = std::move(r);
  return std::nullopt;
}

ending session::report_ending() const {
  ending e;
  e.kind = ending::report;
  e.code = report_code(m_.peek(sysvar::err_nr));
  e.line = m_.peek16(sysvar::ppc);
  if (e.line >= edit_line_ppc) e.line = 0;  // a command, not a line of the program
  e.statement = m_.peek(sysvar::subppc);
  // Behind STOP and BREAK the ROM steps SUBPPC on to the next statement,
  // where CONTINUE goes on, once it has printed the report.
  if ((e.code == '9' || e.code == 'L') && e.statement > 0) --e.statement;
  e.frame = frame_;
  return e;
}

ending session::ending_of(ending::kind_t kind, unsigned line, std::string detail) const {
  ending e;
  e.kind = kind;
  e.line = line >= edit_line_ppc ? 0 : line;
  e.frame = frame_;
  e.detail = std::move(detail);
  return e;
}

ending session::reset_ending() const { return ending_of(ending::reset, last_line_, {}); }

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
  rom_chars_ = m_.peek16(sysvar::chars);
  if (snapshot_) {
    m_.restore(*snapshot_);
    entered_ = true;
  } else {
    put_edit_line(m_, load_command);
    m_.poke(sysvar::err_nr, 0xFF);
    deck_.play(m_.now());
  }
  if (trap_) m_.watch(ld_bytes);
  if (how_.save && has_rom_saver(std::span(m_.memory().data(), 0x4000))) m_.watch(sa_bytes);
  m_.watch(reset_address);
  typed_.emplace(how_.keys, false, keyword_keys_, how_.key_hold);
  for (const auto& t : how_.keys_at) timed_.emplace_back(t.keys, true, keyword_keys_, how_.key_hold);
  if (watcher_) watcher_->started(m_);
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
    if (watcher_) watcher_->frame_ended(m_, frame_);
  }
  return end(at_the_limit());
}

// The limit: where the machine still stands at an ending it went through
// (--until frames), that ending; else still running, and the tape still
// playing said so, since a longer run would let it load.
run_result session::at_the_limit() const {
  if (held_ && waits_ > 0) return *held_;
  ending e = ending_of(ending::running, m_.peek16(sysvar::ppc), {});
  e.frame = how_.frames;
  if (deck_.playing())
    e.detail = ", the tape still playing block " + std::to_string(deck_.current_block()) + " of blocks 0 to " +
               std::to_string(deck_.blocks() - 1);
  return {e, std::nullopt};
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
  key_chord keys = keys_for(frame_, left_);
  if (answer_save_) keys = merge(keys, enter_chord()), answer_save_ = false;
  if (keys != key_chord{}) last_keys_ = keys;
  m_.set_keys(keys);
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

// The ROM waits for a key with nothing left to type: whose wait it is
// tells the ending.  The editor's own, with its edit line empty, is the end
// of a run, by a report or by the machine's start afresh.
run_result session::key_wait_ending() const {
  unsigned line = m_.peek16(sysvar::ppc);
  switch (kind_of_wait(m_, editor_)) {
    case wait_kind::input:
      return {ending_of(ending::waiting, line, "at INPUT, line " + line_name(line)), std::nullopt};
    case wait_kind::program:
      return {ending_of(ending::waiting, line,
                        "at line " + line_name(line) + ", with \"" + last_screen_row(m_) + "\" on the screen"),
              std::nullopt};
    case wait_kind::editor:
      break;
  }
  // A line that is still there after ENTER is one the editor refused.
  if (edit_line_typed(m_) && last_keys_ == enter_chord())
    return {ending_of(ending::refused, 0, edit_line_text(m_)), std::nullopt};
  if (edit_line_typed(m_))
    return {ending_of(ending::waiting, 0, "in the editor, the line typed so far: " + edit_line_text(m_)), std::nullopt};
  if (fresh_ == machine_state{m_.peek16(sysvar::ppc), m_.peek(sysvar::subppc), m_.peek(sysvar::flags)})
    return {reset_ending(), std::nullopt};
  return reported(report_ending());
}

// The frame run on, stopped at the tape loader (which the deck answers),
// at the keyboard's input routine (a wait for a key, which ends the run
// when nothing is left to type), at address 0 (the machine reset) and at
// each statement when watched.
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
      if (deck_.ended()) return run_result{ending_of(ending::loading, 0, {}), tape_ended()};
      deck_.load_at_once(m_);
    } else if (how_.save && pc == sa_bytes) {
      recorder_.record(m_);
    } else if (pc == reset_address) {
      if (m_.peek16(sysvar::ppc) < edit_line_ppc) last_line_ = m_.peek16(sysvar::ppc);
      if (auto r = offer({reset_ending(), std::nullopt})) return r;
    } else if (pc == input_ && frame_ >= enter_frames && waits_for_key(m_)) {
      waited_ = true;
      // SAVE's "press any key", with its blocks going to a tape here: a
      // key for it.
      if (how_.save && kind_of_wait(m_, editor_) == wait_kind::program && statement_command(m_) == tok::save) {
        answer_save_ = true;
      } else if (!left_) {
        if (auto r = offer(key_wait_ending())) return r;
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
  m_.watch(reset_address);
  // The line that runs, for a reset that wipes PPC before it is seen.
  if ((m_.peek(sysvar::flags) & 0x80) && m_.peek16(sysvar::ppc) < edit_line_ppc) last_line_ = m_.peek16(sysvar::ppc);
  if (in_pause_for_key(m_)) {
    waited_ = true;
    if (!left_)
      if (auto r = offer({ending_of(ending::waiting, m_.peek16(sysvar::ppc),
                                    "at PAUSE 0, line " + line_name(m_.peek16(sysvar::ppc))),
                          std::nullopt}))
        return r;
  }
  waits_ = waited_ ? waits_ + 1 : 0;
  std::uint16_t pc = m_.reg(regPC);
  stuck_ = deck_.ended() && pc >= loader_first && pc < loader_end ? stuck_ + 1 : 0;
  if (stuck_ >= stuck_frames) return run_result{ending_of(ending::loading, 0, {}), tape_ended()};
  return std::nullopt;
}

}  // namespace quorvane::spectrum
