// speccy-edit: types BASIC lines into the line editor of an emulated 48K
// Spectrum, presses ENTER after each and says what the ROM made of it.
//
//   speccy-edit [--rom ROM] [FILE]
//   speccy-edit [--rom ROM] --run TAPE...
//
// FILE (standard input when left out or "-") holds one line to enter per
// text line, as the bytes a person would type, in hexadecimal: the line
// number in digits, then the statements with keywords as their tokens and
// no hidden number forms, without the final ENTER.  "3130F522486922" is
// 10 PRINT "Hi".  Spaces between the hex digits are allowed.
//
// For each input line one line of output:
//   ok HEX        the ROM took the line; HEX is its body as stored in the
//                 program, hidden numbers and the final ENTER included
//   err K R       the ROM refused it: the error cursor stood before byte K
//                 of the statements (0 is the first byte behind the line
//                 number; the length of the line means the end), and the
//                 syntax pass raised report R ("C" is Nonsense in BASIC)
//   timeout       the editor did not come back; the machine is restarted
//   bad           the input line is not hex, or has no line number 1 or up
//
// Every line meets the same machine: the edit line starts empty and a line
// that the ROM took is deleted from the program again.  A line costs a few
// emulated frames, so thousands take seconds.
//
// With --run, each TAPE (TAP or TZX) is loaded on a freshly booted machine
// with LOAD "" and run with RUN, both typed into the editor as their
// tokens, and one line tells the report that RUN ends with:
//   report C 10:1 the report code ('0' is OK) and where the program stopped
//   load-failed R LOAD "" ended with report R
//   timeout       the program did not end within a minute
//
// Exit status: 0, or 2 on a usage error or a ROM or file that cannot be
// read.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "editor.h"
#include "tape.h"

namespace {

#ifndef SPECCY_DEFAULT_ROM
#define SPECCY_DEFAULT_ROM "/usr/share/spectrum-roms/opense.rom"
#endif

int usage() {
  std::fprintf(stderr,
               "usage: speccy-edit [--rom ROM] [FILE]\n"
               "       speccy-edit [--rom ROM] --run TAPE...\n");
  return 2;
}

// The tokens of LOAD "" and RUN, as the keys J, SYMBOL SHIFT P twice, and
// R in keyword mode give them.
const speccy::Bytes kLoad = {0xEF, '"', '"'};
const speccy::Bytes kRun = {0xF7};

void run_tape(const std::string& rom, const std::string& path) {
  speccy::Editor editor(rom);
  auto tape = std::make_unique<speccy::TapePlayer>(speccy::read_tape_file(path));
  auto loaded = editor.command(kLoad, std::move(tape));
  if (!loaded) {
    std::printf("timeout\n");
  } else if (loaded->code != '0') {
    std::printf("load-failed %c\n", loaded->code);
  } else if (auto ran = editor.command(kRun)) {
    std::printf("report %c %u:%u\n", ran->code, ran->line, ran->statement);
  } else {
    std::printf("timeout\n");
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<speccy::Bytes> parse_hex(const std::string& text) {
  speccy::Bytes out;
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r') continue;
    int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    if (high < 0) {
      high = d;
    } else {
      out.push_back(uint8_t(high << 4 | d));
      high = -1;
    }
  }
  if (high >= 0) return std::nullopt;
  return out;
}

void print_outcome(const speccy::EditOutcome& o) {
  switch (o.kind) {
    case speccy::EditOutcome::accepted:
      std::printf("ok ");
      for (uint8_t b : o.body) std::printf("%02X", b);
      std::printf("\n");
      break;
    case speccy::EditOutcome::refused:
      std::printf("err %d %c\n", o.error_at, o.report);
      break;
    case speccy::EditOutcome::timeout:
      std::printf("timeout\n");
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string rom = SPECCY_DEFAULT_ROM, file = "-";
  std::vector<std::string> tapes;
  bool have_file = false, run = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rom" && i + 1 < argc) {
      rom = argv[++i];
    } else if (a == "--run") {
      run = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage();
    } else if (run) {
      tapes.push_back(a);
    } else if (have_file) {
      return usage();
    } else {
      file = a;
      have_file = true;
    }
  }
  if (run && (tapes.empty() || have_file)) return usage();

  try {
    if (run) {
      for (const std::string& tape : tapes) run_tape(rom, tape);
      return 0;
    }
    std::ifstream named;
    if (file != "-") {
      named.open(file);
      if (!named) {
        std::fprintf(stderr, "speccy-edit: cannot open %s\n", file.c_str());
        return 2;
      }
    }
    std::istream& in = file == "-" ? std::cin : named;
    speccy::Editor editor(rom);
    std::string text;
    while (std::getline(in, text)) {
      auto line = parse_hex(text);
      try {
        if (!line) throw std::invalid_argument("not hex");
        print_outcome(editor.enter(*line));
      } catch (const std::invalid_argument&) {
        std::printf("bad\n");
      } catch (const std::length_error&) {
        std::printf("bad\n");
      }
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "speccy-edit: %s\n", e.what());
    return 2;
  }
}
