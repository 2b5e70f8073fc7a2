#include "spectrum/typist.h"

#include <cctype>
#include <string>

#include "core/diag.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "spectrum/system_vars.h"

namespace quorvane::spectrum {
namespace {

// The ROM registers a key at the first frame interrupt that finds it down
// and repeats it only after REPDEL, 35 frames; a released key stays in its
// key map for five scans, and a press of the same key before then counts
// as the key held: six frames up, so that a letter typed twice counts twice.
constexpr int up_frames = 6;

// How far ahead a keyword's spelling is looked for.
constexpr std::size_t longest_spelling = 10;

[[noreturn]] void cannot_type(std::uint8_t code) {
  throw fatal_error("quorvane-run: -k: no key types the character " + std::to_string(code) + " here\n");
}

}  // namespace

key_chord typist::frame(machine& m, bool waiting) {
  switch (phase_) {
    case phase::down:
      if (left_-- > 0) return held_;
      phase_ = phase::up;
      left_ = up_frames - 1;
      m.keyboard_read = m.break_read = false;
      return {};
    case phase::up:
      if (left_-- > 0) return {};
      phase_ = phase::ready;
      break;
    case phase::wait:
      if (left_-- > 0) return {};
      phase_ = phase::ready;
      break;
    case phase::ready:
      break;
  }
  if (!timed_ && !waiting && !program_read(m)) return {};
  if (pending_.empty()) resolve(m);
  if (phase_ == phase::wait) return {};
  if (pending_.empty()) return {};
  held_ = pending_.front();
  pending_.erase(pending_.begin());
  phase_ = phase::down;
  // A program that waits for a key takes it at the next frame interrupt's
  // scan; held longer, it would still be down when the command it ends
  // runs, and INKEY$ there would see it.  \{HOLD n} holds every key after
  // it so long, and --key-hold the keys a program polls for.
  left_ = (held_for_ ? held_for_ : waiting && !timed_ ? 1 : hold_) - 1;
  return held_;
}

// Whether the program has read the keyboard since the last key went up: a
// named key (BREAK above all) goes down also when only the BREAK test
// between statements has looked.
bool typist::program_read(const machine& m) const {
  if (m.keyboard_read) return true;
  return m.break_read && pending_.empty() && pos_ < items_.size() && items_[pos_].kind == key_item::chord;
}

// A keyword on a ROM that reads keywords letter by letter: its spelling.
void typist::spell(std::uint8_t token) {
  for (const char* c = main_spelling(token); *c; ++c) pending_.push_back(*keys_for_char(std::uint8_t(*c)));
  after_letter_ = std::isalpha(static_cast<unsigned char>(main_spelling(token)[0]));
}

void typist::resolve(const machine& m) {
  if (pos_ >= items_.size()) return;
  const key_item& item = items_[pos_];
  switch (item.kind) {
    case key_item::wait:
      ++pos_;
      phase_ = phase::wait;
      left_ = item.frames;
      return;
    case key_item::chord:
      ++pos_;
      pending_.push_back(item.keys);
      return;
    case key_item::hold:
      ++pos_;
      held_for_ = item.frames;
      resolve(m);
      return;
    case key_item::text:
      resolve_text(m);
      return;
  }
}

// A character, or a keyword when the text spells one where the 48K takes
// keywords: in a line typed into the editor (not INPUT), outside strings
// and comments.  A keyword the cursor mode has no key for goes in letter by
// letter, as on the real keyboard.
void typist::resolve_text(const machine& m) {
  bool k_mode = !(m.peek(sysvar::flags) & 0x08) && m.peek(sysvar::mode) == 0;
  bool editor = !(m.peek(sysvar::flagx) & 0x20);
  const key_item& item = items_[pos_];
  if (keyword_keys_ && item.quoted && editor && !in_quotes_ && !after_rem_) {
    std::string ahead;
    for (std::size_t i = pos_; i < items_.size() && ahead.size() < longest_spelling; ++i) {
      if (items_[i].kind != key_item::text || !items_[i].quoted) break;
      ahead += char(items_[i].code);
    }
    if (auto word = keyword_at(ahead, after_letter_))
      if (auto strokes = keys_for_keyword(word->token, k_mode)) {
        pending_ = *strokes;
        pos_ += word->length;
        after_letter_ = false;
        after_keyword_ = true;
        if (word->token == tok::rem) after_rem_ = true;
        return;
      }
    // The ROM prints a keyword with its spaces; a space typed beside one
    // would be a character of the line.
    if (ahead[0] == ' ' && (after_keyword_ || keyword_follows(ahead, k_mode))) {
      ++pos_;
      return;
    }
  }
  after_keyword_ = false;
  std::uint8_t c = item.code;
  ++pos_;
  if (c >= last_token && !keyword_keys_) {
    spell(c);
    return;
  }
  if (c >= last_token) {
    auto strokes = keys_for_keyword(c, k_mode);
    if (!strokes) cannot_type(c);
    pending_ = *strokes;
    if (c == tok::rem) after_rem_ = true;
    return;
  }
  if (auto keys = keys_for_char(c)) {
    pending_.push_back(*keys);
    // A letter in K mode is the keyword on its key; E is REM.
    if (keyword_keys_ && k_mode && editor && !in_quotes_ && (c == 'e' || c == 'E')) after_rem_ = true;
  } else if (auto extended = keys_for_keyword(c, k_mode)) {
    pending_ = *extended;  // the characters of E mode with SYMBOL SHIFT
  } else {
    cannot_type(c);
  }
  typed(c);
}

// Spaces, then a keyword that has keys in the cursor's mode (a space
// leaves the mode as it is).
bool typist::keyword_follows(std::string_view ahead, bool k_mode) const {
  std::size_t spaces = ahead.find_first_not_of(' ');
  if (spaces == std::string_view::npos) return false;
  auto word = keyword_at(ahead.substr(spaces), false);
  return word && keys_for_keyword(word->token, k_mode);
}

void typist::typed(std::uint8_t c) {
  if (c == '\r') {
    in_quotes_ = after_rem_ = after_letter_ = false;
    return;
  }
  if (c == '"') in_quotes_ = !in_quotes_;
  after_letter_ = std::isalpha(c);
}

}  // namespace quorvane::spectrum
