// speccy-edit: types BASIC lines into the line editor of an emulated 48K
// Spectrum, presses ENTER after each and says what the ROM made of it.
//
//   speccy-edit --rom ROM [FILE]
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
// Exit status: 0, or 2 on a usage error or a ROM or file that cannot be
// read.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "editor.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: speccy-edit --rom ROM [FILE]\n");
  return 2;
}

std::vector<unsigned char> read_rom(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open ROM " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
  std::string rom, file = "-";
  bool have_file = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rom" && i + 1 < argc) {
      rom = argv[++i];
    } else if ((a.size() > 1 && a[0] == '-') || have_file) {
      return usage();
    } else {
      file = a;
      have_file = true;
    }
  }
  if (rom.empty()) return usage();

  try {
    std::ifstream named;
    if (file != "-") {
      named.open(file);
      if (!named) {
        std::fprintf(stderr, "speccy-edit: cannot open %s\n", file.c_str());
        return 2;
      }
    }
    std::istream& in = file == "-" ? std::cin : named;
    speccy::Editor editor(read_rom(rom));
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
