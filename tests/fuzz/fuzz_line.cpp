// One logical line through the stages of the translating pass, as the
// driver runs them: label definition, tokeniser, label substitution, the
// REM hand-over and the encoder with its number literals.
//
// The first byte picks line-number or labels mode; the rest is the line.
// A fatal error is a normal end.  The bytes of buf behind the line are
// left non-zero, so a scan that runs past the line's 0 byte runs off the
// end of buf, where AddressSanitizer catches it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "front/buffers.h"
#include "front/diag.h"
#include "front/labels.h"
#include "front/settings.h"
#include "translate/encode.h"
#include "translate/keywords.h"
#include "translate/tokenise.h"

using namespace quorvane;

namespace {

constexpr std::size_t max_line = 2029;  // the driver refuses longer lines

// Labels of different lengths and line numbers, the longest name allowed
// among them, so that substitution both shrinks and grows the line.
const struct {
  const char* def;
  int line;
} fixed_labels[] = {
    {"@start:", 10},          {"@a:", 9999},   {"@loop:", 1234},
    {"@x1:", 0},              {"@l.2:", 7},    {"@sixteen_chars_xx:", 42},
    {"@print:", 100},         {"@st:", 12},
};

void put_text(const unsigned char* p, std::size_t n) {
  std::memset(buf.data(), 'x', buf.size());
  std::memset(lcasebuf.data(), 'x', lcasebuf.size());
  buf[0] = ' ';
  std::memcpy(&buf[1], p, n);
  buf[1 + n] = 0;
}

void define_fixed_labels() {
  reset_labels();
  for (const auto& l : fixed_labels) {
    auto n = std::strlen(l.def);
    put_text(reinterpret_cast<const unsigned char*>(l.def), n);
    define_label(1, l.line, 1, 1);
  }
}

bool is_white(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void translate(bool labels_mode) {
  std::size_t text = 1;
  while (is_white(buf[text])) ++text;
  if (!labels_mode) {  // the line number; the driver refuses a line without
    if (buf[text] < '0' || buf[text] > '9') return;
    while (buf[text] >= '0' && buf[text] <= '9') ++text;
    while (is_white(buf[text])) ++text;
  }
  if (labels_mode) {
    if (buf[text] >= '0' && buf[text] <= '9') return;  // refused by the driver
    if (buf[text] == '@') {
      text = define_label(text, 100, 2, 1);
      if (buf[text] == 0) return;
    }
  }
  std::size_t rem = tokenise_keywords(text);
  if (labels_mode) rem = substitute_labels(text, rem, 1);
  if (rem != no_rem) buf[rem] = tok_rem;
  std::size_t len = encode_line(text, 1);
  if (len < 1 || len > body_size || outbuf[len - 1] != 0x0D) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  define_fixed_labels();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  bool labels_mode = data[0] & 1;
  const unsigned char* text = data + 1;
  std::size_t n = size - 1;
  // A logical line holds no LF and no NUL, and is at most max_line long.
  for (std::size_t i = 0; i < n; ++i)
    if (text[i] == '\n' || text[i] == 0) n = i;
  if (n > max_line) n = max_line;
  put_text(text, n);
  try {
    translate(labels_mode);
  } catch (const fatal_error&) {
  }
  return 0;
}
