#include "front/driver.h"

#include <cstring>

#include "front/buffers.h"
#include "front/diag.h"
#include "front/labels.h"
#include "front/line_reader.h"
#include "front/settings.h"
#include "translate/chars.h"
#include "translate/encode.h"
#include "translate/keywords.h"
#include "translate/tokenise.h"

namespace quorvane {

// One read takes at most this many characters, the LF included.
static constexpr std::size_t read_max = line_size - 2;
// A logical line holds at most this many characters.
static constexpr std::size_t max_line = 2029;

static int pass;           // 1, and 2 in labels mode
static int line_counter;   // physical lines read in this pass
static int current_line;   // number of the last line numbered
static int previous_line;  // current_line when the present line was read
static std::size_t image_end;


// Drops the LF ending a piece of n characters at buf[at], and a CR before
// it; a CR that ends the input without an LF belongs to the line end too.
static std::size_t strip_line_end(std::size_t at, std::size_t n, std::size_t max) {
  bool lf = n > 0 && buf[at + n - 1] == '\n';
  if (lf) --n;
  if ((lf || n < max) && n > 0 && buf[at + n - 1] == '\r') --n;
  buf[at + n] = 0;
  return n;
}

// Reads the next logical line into buf from byte 1; returns its length, or
// -1 at the end of the input.  Comment lines and empty lines are skipped.
static long read_logical_line() {
  for (;;) {
    // A comment line is known by its first byte; it need not be copied.
    line_counter += static_cast<int>(reader_skip_comments());
    std::size_t got = reader_line(&buf[1], read_max);
    if (got == 0) return -1;
    buf[0] = ' ';
    ++line_counter;
    previous_line = current_line;
    bool cut = got == read_max && buf[got] != '\n';  // the line goes on
    std::size_t len = strip_line_end(1, got, read_max);
    if (len == 0 || buf[1] == '#') {
      if (cut) reader_skip_line();  // a comment longer than one read goes whole
      continue;
    }
    // A backslash at the end joins the next physical line in its place.
    while (buf[len] == '\\' && len - 1 <= max_line) {
      std::size_t at = len, room = line_size - 1 - at;
      std::size_t more = reader_line(&buf[at], room);
      if (more == 0) fatal("line %d: input ends inside a continued line\n", line_counter);
      ++line_counter;
      len = at - 1 + strip_line_end(at, more, room);
    }
    if (len > max_line) fatal("line %d: line too big for input buffer\n", line_counter);
    // A NUL would end the text early and silently drop the rest of the line.
    if (std::memchr(&buf[1], 0, len)) fatal("line %d: NUL byte in line\n", line_counter);
    return static_cast<long>(len);
  }
}

static std::size_t skip_white(std::size_t p) {
  while (is_white(buf[p])) ++p;
  return p;
}

// Line-number mode: the line's own number; returns the text start.
static std::size_t number_given_line() {
  std::size_t p = skip_white(0);
  if (!is_digit(buf[p])) fatal("line %d: missing line number\n", line_counter);
  long n = 0;
  for (; is_digit(buf[p]); ++p)
    if (n <= 9999) n = n * 10 + (buf[p] - '0');  // anything larger is out of range
  current_line = static_cast<int>(n);
  if (current_line <= previous_line)
    fatal("line %d: line no. not greater than previous one\n", line_counter);
  return p;
}

// Labels mode: the next generated number; the text starts at byte 0.
static std::size_t number_generated_line() {
  current_line += autoincr;
  if (current_line > 9999)
    fatal("Generated line number is >9999 - %s\n",
          autostart > 1 || autoincr > 1 ? "try using `-s 1 -i 1'" : "too many lines!");
  return 0;
}

// The stages that turn one numbered line into a line record.
static void handle_line(std::size_t text) {
  if (current_line < 0 || current_line > 9999)
    fatal("line %d: line no. out of range\n", line_counter);
  text = skip_white(text);
  if (use_labels) {
    if (is_digit(buf[text])) fatal("line %d: line number used in labels mode\n", line_counter);
    if (buf[text] == '@') {
      text = define_label(text, current_line, pass, line_counter);
      if (buf[text] == 0) {  // a lone definition names the next line
        current_line -= autoincr;
        return;
      }
    }
    if (pass == 1) return;
  }
  std::size_t rem = tokenise_keywords(text);
  if (use_labels) rem = substitute_labels(text, rem, line_counter);
  if (rem != no_rem) buf[rem] = tok_rem;  // join the comment to the text again
  append_line_record(current_line, encode_line(text, line_counter));
}

static void run_pass() {
  if (use_labels) current_line = autostart - autoincr;
  line_counter = 0;
  if (pass > 1 && !reader_rewind()) fatal("Need seekable input for label support\n");
  while (read_logical_line() >= 0)
    handle_line(use_labels ? number_generated_line() : number_given_line());
}

std::size_t translate_input(std::FILE* in) {
  reader_open(in);
  image_end = 0;
  current_line = -1;  // so that 0 may be the first line number
  for (pass = 1; pass <= (use_labels ? 2 : 1); ++pass) run_pass();
  if (!startlabel.empty()) resolve_start_label();
  return image_end;
}

void append_line_record(int line_number, std::size_t body_length) {
  if (image_end + 4 + body_length >= image_size) fatal("program too big!\n");
  unsigned char* rec = &filebuf[image_end];
  rec[0] = static_cast<unsigned char>(line_number >> 8);  // big-endian, unlike
  rec[1] = static_cast<unsigned char>(line_number);       // everything else
  rec[2] = static_cast<unsigned char>(body_length);
  rec[3] = static_cast<unsigned char>(body_length >> 8);
  std::memcpy(rec + 4, outbuf.data(), body_length);
  image_end += 4 + body_length;
}

}  // namespace quorvane
