/*
 * Turns the command's words into one options struct. parse_options walks them once, left to right:
 * an option word loses its =VALUE, is brought to its letter name, then is tried as a flag, as a
 * group of letters and as an option with an argument; another word is the PROGRAM. Repeated keys
 * and --png-at frames add up. A mistake throws fatal_error at once, so no half-read struct gets
 * out, and the checks that need two options wait until the last word is read.
 */
#include "run/options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/diag.h"

namespace quorvane::run {

using namespace spectrum;

const char* const usage =
    "usage: quorvane-run [-lqv] [-s line] [-i incr] [-a line|@label] [--rom FILE] [-k KEYS]...\n"
    "                    [--key-at FRAME:KEYS]... [--key-hold FRAMES] [--frames N | --seconds S]\n"
    "                    [--until report|idle|frames] [--real-tape] [--text] [--png FILE] [--scr FILE]\n"
    "                    [--snapshot FILE.z80|.sna|.szx] [--vars] [--trace] [--coverage FILE]\n"
    "                    [--profile FILE] [--save-to DIR] [--png-at FRAME]... [--gif FILE [--gif-every N]]\n"
    "                    [--wav FILE [--wav-tape]] PROGRAM\n"
    "Runs a BASIC listing, a tape, a snapshot or a program image on an emulated 48K Spectrum.\n"
    "The letters' long names: -l --labels, -q --quiet, -v --verbose, -s --start,\n"
    "-i --step, -a --autostart, -k --keys; \"--\" ends the options.\n";

namespace {

[[noreturn]] void bad(const std::string& what) { throw fatal_error("quorvane-run: " + what + "\n" + usage); }

// strtol stops at the first character it cannot use, so *end refuses 12x. An empty word needs its
// own test, because strtol gives 0 for it with *end at the terminator. Both limits are themselves
// allowed.
long number(std::string_view option, std::string_view arg, long low, long high) {
  std::string s(arg);
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would refuse a
  // good number.
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end || errno || v < low || v > high)
    bad(std::string(option) + " wants a number from " + std::to_string(low) + " to " + std::to_string(high) +
        ", not '" + s + "'");
  return v;
}

// Only the last four characters count, compared in lower case: GAME.Z80 passes.
bool snapshot_name(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
  return end == ".z80" || end == ".sna" || end == ".szx";
}

// The first colon splits, so 50:a:b is frame 50 with the key text a:b. A missing colon must be
// caught first, since substr up to npos would take the whole word as the frame.
void key_at(options& o, std::string_view arg) {
  std::size_t colon = arg.find(':');
  if (colon == std::string_view::npos) bad("--key-at wants FRAME:KEYS, not '" + std::string(arg) + "'");
  unsigned long frame = number("--key-at", arg.substr(0, colon), 0, 100000000);
  o.run.keys_at.push_back({frame, parse_keys(arg.substr(colon + 1))});
}

// The range test is a negated "inside", which also refuses the NaN that strtod reads from the word
// nan; v < low || v > high would let it through.
void seconds(options& o, std::string_view arg) {
  std::string s(arg);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // At least one frame, as --frames wants.
  if (s.empty() || *end || !(v >= 0.02 && v <= 2000000))
    bad("--seconds wants a number of seconds from 0.02 to 2000000, not '" + s + "'");
  // 50 frames a second, halves rounded up: 1.25 seconds is 62.5, so 63 frames. The top of the
  // range, 2000000 seconds, gives 100000000, the most that --frames takes.
  o.run.frames = static_cast<unsigned long>(std::lround(v * 50));
}

void until(options& o, std::string_view arg) {
  using u = run_settings::until_t;
  if (arg == "report") {
    o.run.until = u::report;
  } else if (arg == "idle") {
    o.run.until = u::idle;
  } else if (arg == "frames") {
    o.run.until = u::frames;
  } else {
    bad("--until wants report, idle or frames, not '" + std::string(arg) + "'");
  }
}

void autostart(options& o, std::string_view arg) {
  if (!arg.empty() && arg[0] == '@') {
    o.convert.autostart_label = std::string(arg.substr(1));
    o.convert.autostart.reset();
  } else {
    o.convert.autostart = int(number("-a", arg, 0, 9999));
    o.convert.autostart_label.reset();
  }
}

// An option that takes the next word; true when it was one.
bool with_argument(options& o, std::string_view opt, std::string_view arg) {
  if (opt == "-s") {
    o.convert.label_start = int(number("-s", arg, 0, 9999));
  } else if (opt == "-i") {
    o.convert.label_step = int(number("-i", arg, 1, 1000));
  } else if (opt == "-a") {
    autostart(o, arg);
  } else if (opt == "--rom") {
    o.rom = std::string(arg);
  } else if (opt == "-k") {
    auto keys = parse_keys(arg);
    o.run.keys.insert(o.run.keys.end(), keys.begin(), keys.end());
  } else if (opt == "--key-at") {
    key_at(o, arg);
  } else if (opt == "--frames") {
    o.run.frames = number("--frames", arg, 1, 100000000);
  } else if (opt == "--seconds") {
    seconds(o, arg);
  } else if (opt == "--until") {
    until(o, arg);
  } else if (opt == "--png") {
    o.png = arg;
  } else if (opt == "--png-at") {
    o.record.png_at.push_back(number("--png-at", arg, 0, 100000000));
  } else if (opt == "--gif") {
    o.record.gif = arg;
  } else if (opt == "--gif-every") {
    // Never 0, because the recorder takes the frame count modulo this value.
    o.record.gif_every = number("--gif-every", arg, 1, 30000);
  } else if (opt == "--wav") {
    o.record.wav = arg;
  } else if (opt == "--scr") {
    o.scr = arg;
  } else if (opt == "--save-to") {
    o.save_to = arg;
    // The folder alone is not enough: the session has its own switch for saving.
    o.run.save = true;
  } else if (opt == "--key-hold") {
    o.run.key_hold = int(number("--key-hold", arg, 1, 1000));
  } else if (opt == "--coverage") {
    o.coverage = arg;
  } else if (opt == "--profile") {
    o.profile = arg;
  } else if (opt == "--snapshot") {
    o.snapshot = arg;
    // Checked while the command line is read, so a wrong ending is refused before the machine
    // runs.
    if (!snapshot_name(o.snapshot))
      throw fatal_error("quorvane-run: " + o.snapshot + ": a snapshot is written as .z80, .sna or .szx\n");
  } else {
    return false;
  }
  return true;
}

// Sets the field as it recognises the option; false means that nothing was changed.
bool flag(options& o, std::string_view opt) {
  if (opt == "-l") {
    o.convert.labels = true;
  } else if (opt == "-q") {
    o.quiet = true;
  } else if (opt == "-v") {
    o.verbose = true;
  } else if (opt == "--text") {
    o.text = true;
  } else if (opt == "--vars") {
    o.vars = true;
  } else if (opt == "--trace") {
    o.trace = true;
  } else if (opt == "--real-tape") {
    o.run.real_tape = true;
  } else if (opt == "--wav-tape") {
    o.record.wav_tape = true;
  } else {
    return false;
  }
  return true;
}

// -qv: letters without an argument grouped in one word, as the synopsis
// shows them.
bool grouped_flags(options& o, std::string_view word) {
  // A word of two characters is a single letter, which flag has already tried, and a second dash
  // marks a long name.
  if (word.size() < 3 || word[1] == '-') return false;
  // Every letter is checked before one is set: -lqv sets three flags, -lx sets none and is then
  // reported as unknown.
  for (char c : word.substr(1))
    if (c != 'l' && c != 'q' && c != 'v') return false;
  for (char c : word.substr(1)) flag(o, std::string{'-', c});
  return true;
}

// Must agree with with_argument, whose result parse_options does not look at: a name found only
// here would be accepted and ignored. The long spellings are for run, which passes this list on
// before letter_of has shortened anything.
constexpr std::string_view takes_argument[] = {
    "-s",    "-i",    "-a",         "--rom",      "-k",        "--key-at", "--frames", "--seconds",   "--until",
    "--png", "--scr", "--snapshot", "--coverage", "--profile", "--png-at", "--gif", "--gif-every", "--wav",
    "--start", "--step", "--autostart", "--keys", "--key-hold", "--save-to"};

}  // namespace

// The extern declaration in options.h gives this const external linkage; without it the name would
// be local to its translation unit.
const std::span<const std::string_view> options_with_argument = takes_argument;

namespace {

// The long name of every letter option.
constexpr std::pair<std::string_view, std::string_view> long_names[] = {
    {"--labels", "-l"}, {"--quiet", "-q"},     {"--verbose", "-v"}, {"--start", "-s"},
    {"--step", "-i"},   {"--autostart", "-a"}, {"--keys", "-k"},
};

// A name without a letter, such as --rom, comes back unchanged, and so does a letter option.
std::string_view letter_of(std::string_view a) {
  for (const auto& [name, letter] : long_names)
    if (a == name) return letter;
  return a;
}

}  // namespace

options parse_options(io::program_args args) {
  options o;
  int limits = 0;  // --frames and --seconds given
  // named is kept apart from o.program because an empty word also counts as the PROGRAM.
  bool named = false, program_only = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string_view a = args[i];
    // Only the first -- ends the options; a second one is taken as the name of the PROGRAM.
    if (a == "--" && !program_only) {
      program_only = true;
      continue;
    }
    // The size test lets a lone - through as the PROGRAM, standard input.
    if (!program_only && a.size() > 1 && a[0] == '-') {
      // --name=VALUE: the value as the next word would give it.
      std::size_t equals = a.starts_with("--") ? a.find('=') : std::string_view::npos;
      // Cut at the first equals sign: --key-at=50:a=b gives 50:a=b. --png= gives an empty value,
      // which still counts as given.
      std::string_view glued = equals == std::string_view::npos ? std::string_view() : a.substr(equals + 1);
      if (equals != std::string_view::npos) a = a.substr(0, equals);
      std::string_view spelled = a;
      a = letter_of(a);
      // A word with =VALUE skips the flags here, or its value would be dropped in silence.
      if (equals == std::string_view::npos && (flag(o, a) || grouped_flags(o, a))) continue;
      bool wants = false;
      for (auto t : takes_argument) wants = wants || t == a;
      // flag serves as a test for a known name; what it sets is lost when bad throws.
      if (!wants && equals != std::string_view::npos && flag(o, a)) bad(std::string(spelled) + " takes no argument");
      if (!wants) bad("unknown option '" + std::string(spelled) + "'");
      if (equals == std::string_view::npos && i + 1 >= args.size()) bad(std::string(a) + " wants an argument");
      // Counts uses, not kinds, so --frames given twice is refused as well.
      if (a == "--frames" || a == "--seconds") ++limits;
      // The next word is taken whatever it starts with, so an argument may begin with a dash.
      with_argument(o, a, equals == std::string_view::npos ? args[++i] : glued);
      continue;
    }
    if (named) bad("one PROGRAM only: '" + std::string(a) + "' is a second");
    o.program = a;
    named = true;
  }
  if (!named) bad("no PROGRAM to run");
  if (limits > 1) bad("--frames and --seconds both set the limit: give one of them");
  if (o.record.wav_tape && o.record.wav.empty()) bad("--wav-tape records into the --wav FILE, and there is none");
  return o;
}

}  // namespace quorvane::run
