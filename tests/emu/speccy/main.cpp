// speccy-run: loads a TAP or TZX file into an emulated 48K Spectrum the way
// a person would, by typing LOAD "" and playing the tape, and prints what
// the screen shows when the machine has finished.
//
//   speccy-run FILE [--rom ROM] [--load TEXT] [--type TEXT]... [--frames N]
//              [--png OUT] [--dump-mem ADDR LEN]... [--border]
//
// After the tape has played, the machine runs until the ROM prints a report
// ("OK, 30:1", "Loading error, 0:1", ...) in the lower screen.  Each
// --type TEXT is then typed, followed by ENTER, and again the run goes on to
// the next report.  The screen is printed as text, 24 rows with trailing
// spaces and empty rows at the bottom cut; --dump-mem adds lines
// "mem ADDR: BYTES" in hexadecimal, and --border a last line "border N"
// with the colour the border shows at the end.  --frames N limits the
// whole run to N frames (50 to the second), by default the length of the
// tape and a minute more; --rom picks another 16K ROM image.  --load TEXT is typed
// instead of load "" to start the tape: the Sinclair 48K ROM takes its
// keywords from single keys, so LOAD "" is j"" there.
//
// Exit status: 0 when the last report appeared, 3 when the frame budget ran
// out first (the screen is printed all the same), 2 on a usage or file
// error.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "keyboard.h"
#include "machine.h"
#include "screen.h"
#include "tape.h"

namespace {

#ifndef SPECCY_DEFAULT_ROM
#define SPECCY_DEFAULT_ROM "/usr/share/spectrum-roms/opense.rom"
#endif
constexpr const char* kDefaultRom = SPECCY_DEFAULT_ROM;

// OpenSE BASIC clears the screen and reaches its editor within about 16
// frames of reset; the Sinclair ROM tests all of its RAM first and needs
// between 75 and 100.  Three seconds of emulated time cover both.
constexpr int kBootFrames = 150;
// A key that goes down in the frames right after a report is lost while the
// ROM clears the lower screen; half a second later the editor takes it.
constexpr int kSettleFrames = 25;

struct Dump {
  unsigned addr, len;
};

int usage() {
  std::fprintf(stderr,
               "usage: speccy-run FILE [--rom ROM] [--load TEXT] [--type TEXT]... [--frames N]\n"
               "                  [--png OUT] [--dump-mem ADDR LEN]... [--border]\n");
  return 2;
}

// A report is the ROM's last word on a command: a message, a comma and
// the line and statement where it stopped ("OK, 30:1"), alone in the lower
// screen.
bool is_report(const std::string& row) {
  size_t comma = row.rfind(", ");
  if (comma == std::string::npos || comma == 0 || row[comma - 1] == ' ') return false;
  size_t colon = row.find(':', comma);
  auto digits = [&](size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
      if (row[i] < '0' || row[i] > '9') return false;
    return true;
  };
  return colon != std::string::npos && digits(comma + 2, colon) && digits(colon + 1, row.size());
}

bool report_shown(const speccy::Machine& m) {
  auto rows = speccy::screen_text(m);
  return is_report(rows[22]) || is_report(rows[23]);
}

}  // namespace

int main(int argc, char** argv) {
  std::string file, rom = kDefaultRom, png, load = "load \"\"";
  std::vector<std::string> typed;
  std::vector<Dump> dumps;
  long frames = -1;
  bool show_border = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v;
    if (a == "--rom" && (v = next())) {
      rom = v;
    } else if (a == "--load" && (v = next())) {
      load = v;
    } else if (a == "--type" && (v = next())) {
      typed.push_back(v);
    } else if (a == "--frames" && (v = next())) {
      frames = std::strtol(v, nullptr, 0);
    } else if (a == "--png" && (v = next())) {
      png = v;
    } else if (a == "--dump-mem" && i + 2 < argc) {
      unsigned addr = unsigned(std::strtoul(argv[i + 1], nullptr, 0));
      unsigned len = unsigned(std::strtoul(argv[i + 2], nullptr, 0));
      dumps.push_back({addr, len});
      i += 2;
    } else if (a == "--border") {
      show_border = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage();
    } else if (file.empty()) {
      file = a;
    } else {
      return usage();
    }
  }
  if (file.empty()) return usage();

  try {
    speccy::Machine m(rom);
    auto tape = std::make_unique<speccy::TapePlayer>(speccy::read_tape_file(file));
    uint64_t tape_frames = tape->length() / speccy::kFrameTStates;
    m.insert_tape(std::move(tape));
    // The default budget: the whole tape and a minute of running time.
    if (frames < 0) frames = long(kBootFrames + tape_frames + 3000);

    for (int i = 0; i < kBootFrames; ++i) m.run_frame();

    speccy::Typist typist;
    typist.type(load + "\n");
    size_t next_command = 0;
    bool done = false;
    while (long(m.frames()) < frames) {
      bool enter = typist.tick(m);
      // The tape starts with the ENTER of LOAD "", as a person presses PLAY.
      if (enter && !m.tape()->playing()) m.tape()->start(m.now());
      m.run_frame();
      if (!typist.idle() || !m.tape()->finished(m.now()) || !report_shown(m)) continue;
      if (next_command == typed.size()) {
        done = true;
        break;
      }
      // Give the editor a moment with the report before the first key.
      for (int i = 0; i < kSettleFrames; ++i) m.run_frame();
      typist.type(typed[next_command++] + "\n");
    }

    auto rows = speccy::screen_text(m);
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    for (const auto& r : rows) std::printf("%s\n", r.c_str());
    for (const Dump& d : dumps) {
      std::printf("mem %u:", d.addr);
      for (unsigned k = 0; k < d.len; ++k) std::printf(" %02X", m.peek(uint16_t(d.addr + k)));
      std::printf("\n");
    }
    if (show_border) std::printf("border %u\n", unsigned(m.border()));
    if (!png.empty() && !speccy::write_png(m, png)) {
      std::fprintf(stderr, "speccy-run: cannot write %s\n", png.c_str());
      return 2;
    }
    if (!done) {
      std::fprintf(stderr, "speccy-run: no report after %ld frames\n", frames);
      return 3;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "speccy-run: %s\n", e.what());
    return 2;
  }
}
