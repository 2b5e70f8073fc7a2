#include "tape/write_program.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "front/buffers.h"
#include "front/diag.h"
#include "front/settings.h"

namespace quorvane {

std::array<unsigned char, 17> headerbuf;

static constexpr unsigned char flag_header = 0x00, flag_data = 0xFF;
static constexpr unsigned char tzx_text = 0x30, tzx_standard = 0x10;
static constexpr int pause_ms = 3000;  // silence after each block
static const char creator[] = "Quorvane 1.1c";

struct writer {
  unsigned char* at;
  void byte(unsigned v) { *at++ = static_cast<unsigned char>(v); }
  void word(unsigned v) { byte(v & 0xFF), byte(v >> 8); }  // tape lengths are little-endian
  void bytes(const void* p, std::size_t n) { std::memcpy(at, p, n), at += n; }
};

// The checksum of a block is the XOR of its flag and every byte after it.
static unsigned char checksum(unsigned char flag, const unsigned char* p, std::size_t n) {
  while (n--) flag ^= *p++;
  return flag;
}

// A Program header: type 0, the name padded with spaces, the length, the
// auto-start line (32768 for none) and the start of the variables, which
// is the end of the program since the image holds no variables.
static void build_header(std::size_t len) {
  headerbuf.fill(' ');
  headerbuf[0] = 0;
  std::memcpy(&headerbuf[1], speccy_filename.data(), speccy_filename.size());
  writer w{&headerbuf[11]};
  w.word(static_cast<unsigned>(len));
  w.word(static_cast<unsigned>(startline));
  w.word(static_cast<unsigned>(len));
}

static void header_block(writer& w) {
  w.byte(flag_header);
  w.bytes(headerbuf.data(), headerbuf.size());
  w.byte(checksum(flag_header, headerbuf.data(), headerbuf.size()));
}

static void data_block(writer& w, const unsigned char* image, std::size_t len) {
  w.byte(flag_data);
  w.bytes(image, len);
  w.byte(checksum(flag_data, image, len));
}

// Builds the form that output_tap selects in out; returns its length.
static std::size_t build_output(const unsigned char* image, std::size_t len, unsigned char* out) {
  writer w{out};
  if (output_tap == 0) {
    w.bytes(image, len);
    return len;
  }
  build_header(len);
  if (output_tap == 1) {
    w.word(headerbuf.size() + 2);
    header_block(w);
    w.word(static_cast<unsigned>(len + 2));
    data_block(w, image, len);
  } else {
    w.bytes("ZXTape!\x1A", 8);
    w.byte(1), w.byte(13);  // version 1.13
    char text[64];
    int n = std::snprintf(text, sizeof text, "\"%s\" created by %s", speccy_filename.c_str(), creator);
    w.byte(tzx_text), w.byte(n), w.bytes(text, n);
    w.byte(tzx_standard), w.word(pause_ms), w.word(headerbuf.size() + 2);
    header_block(w);
    w.byte(tzx_standard), w.word(pause_ms), w.word(static_cast<unsigned>(len + 2));
    data_block(w, image, len);
  }
  return w.at - out;
}

static std::array<unsigned char, image_size + 128> outfilebuf;

void write_program(const unsigned char* image, std::size_t len) {
  std::size_t n = build_output(image, len, outfilebuf.data());
  bool to_stdout = outfile == "-";
  std::FILE* out = to_stdout ? stdout : std::fopen(outfile.c_str(), "wb");
  if (!out) fatal("Couldn't open output file.\n");
  std::error_code ec;
  bool regular = !to_stdout && std::filesystem::is_regular_file(outfile, ec);
  bool ok = std::fwrite(outfilebuf.data(), 1, n, out) == n;
  ok = (to_stdout ? std::fflush(out) == 0 && !std::ferror(out) : std::fclose(out) == 0) && ok;
  if (!ok) {
    // A cut-off tape must not be taken for a good one.
    if (regular) std::remove(outfile.c_str());
    fatal("Couldn't write output file.\n");
  }
  std::fprintf(stderr, "\"%s\" : Compiled.\n", outfile.c_str());
}

}  // namespace quorvane
