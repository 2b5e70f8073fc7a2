// quorvane/spectrum.h's emulator: a session behind the public header.
#include "quorvane/spectrum.h"

#include "spectrum/keys.h"
#include "spectrum/screen.h"
#include "spectrum/session.h"

namespace quorvane::spectrum {
namespace {

// The strings of how.keys run together into one queue in their order, so a HOLD in one string
// still stands before the keys of the next; each keys_at entry keeps its own list beside its
// frame. parse_keys throws on what it cannot type, and that happens before the session is
// constructed.
run_settings settings_of(const emulator_settings& how) {
  run_settings r;
  for (const auto& k : how.keys) {
    auto items = parse_keys(k);
    r.keys.insert(r.keys.end(), items.begin(), items.end());
  }
  for (const auto& t : how.keys_at) r.keys_at.push_back({t.frame, parse_keys(t.keys)});
  r.frames = how.frames;
  r.key_hold = how.key_hold;
  r.real_tape = how.real_tape;
  return r;
}

}  // namespace

struct emulator::state {
  session run;
};

emulator::emulator(std::span<const unsigned char> rom, std::span<const unsigned char> tape, const std::string& name,
                   const emulator_settings& how)
    : s_(new state{session(rom, tape, name, settings_of(how))}) {}

// Defaulted here because state is a complete type only from its definition above.
emulator::~emulator() = default;

void emulator::observe(statement_observer o) { s_->run.observe(std::move(o)); }

// An empty result means the session came back without an ending; of a finished run only its end is
// passed on.
std::optional<ending> emulator::run_until(const statement_test& stop) {
  if (auto r = s_->run.run_until(stop)) return r->end;
  return std::nullopt;
}

ending emulator::run() { return s_->run.run().end; }

std::optional<ending> emulator::ended() const {
  if (const auto& r = s_->run.ended()) return r->end;
  return std::nullopt;
}

std::optional<statement_start> emulator::where() const { return s_->run.where(); }

std::uint8_t emulator::peek(std::uint16_t addr) const { return s_->run.state().peek(addr); }

void emulator::poke(std::uint16_t addr, std::uint8_t value) { s_->run.state().poke(addr, value); }

std::string emulator::screen_text() const { return spectrum::screen_text(s_->run.state()); }

}  // namespace quorvane::spectrum
