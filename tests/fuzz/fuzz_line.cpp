// One logical line through the stages of the translating pass, as the
// converter runs them: label definition, tokeniser, label substitution, the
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

#include <memory>

#include "core/chars.h"
#include "core/codes.h"
#include "core/diag.h"
#include "core/limits.h"
#include "translate/labels.h"
#include "translate/line_stages.h"

using namespace quorvane;

namespace {

// The state the stages work in, made once: the fuzzer calls in a loop.
struct state {
  line_context ctx;
  label_table labels;
};

state& the_state() {
  static auto s = std::make_unique<state>();
  return *s;
}

// Labels of different lengths and line numbers, the longest name allowed
// among them, so that substitution both shrinks and grows the line.
const struct {
  const char* def;
  int line;
} fixed_labels[] = {
    {"@start:", 10},  {"@a:", 9999}, {"@loop:", 1234}, {"@x1:", 0}, {"@l.2:", 7}, {"@sixteen_chars_xx:", 42},
    {"@print:", 100}, {"@st:", 12},
};

void put_text(line_context& ctx, const unsigned char* p, std::size_t n) {
  std::memset(ctx.buf.data(), 'x', ctx.buf.size());
  std::memset(ctx.lowered.data(), 'x', ctx.lowered.size());
  load_line(ctx, {reinterpret_cast<const char*>(p), n});
}

void define_fixed_labels(state& s) {
  s.labels.clear();
  s.ctx.line_counter = 1;
  for (const auto& l : fixed_labels) {
    auto n = std::strlen(l.def);
    put_text(s.ctx, reinterpret_cast<const unsigned char*>(l.def), n);
    define_label(s.ctx, s.labels, 1, l.line, 1);
  }
}

void translate(state& s, bool labels_mode) {
  auto& ctx = s.ctx;
  auto& buf = ctx.buf;
  std::size_t text = 1;
  while (is_white(buf[text])) ++text;
  if (!labels_mode) {  // the line number; the converter refuses a line without
    if (buf[text] < '0' || buf[text] > '9') return;
    while (buf[text] >= '0' && buf[text] <= '9') ++text;
    while (is_white(buf[text])) ++text;
  }
  if (labels_mode) {
    if (buf[text] >= '0' && buf[text] <= '9') return;  // refused by the converter
    if (buf[text] == '@') {
      text = define_label(ctx, s.labels, text, 100, 2);
      if (buf[text] == 0) return;
    }
  }
  std::size_t len = translate_text(ctx, text, labels_mode ? &s.labels : nullptr);
  if (len < 1 || len > body_size || ctx.body[len - 1] != enter) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  define_fixed_labels(the_state());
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
  state& s = the_state();
  put_text(s.ctx, text, n);
  // Every other input also follows where each body byte came from.
  s.ctx.track_origin = data[0] & 2;
  try {
    translate(s, labels_mode);
  } catch (const fatal_error&) {
  }
  return 0;
}
