#include "convert/converter.h"

#include <algorithm>
#include <cstring>

#include "core/chars.h"
#include "core/diag.h"
#include "translate/line_stages.h"

namespace quorvane {

// One read takes at most this many characters, the LF included.
static constexpr std::size_t read_max = line_size - 2;

// The steps of each line are inlined into next_line: a call each would
// cost a tenth of the translation of a short line.
#define QUORVANE_LINE_STEP __attribute__((always_inline)) inline

converter::converter(const settings& how, const warning_sink& warn, const line_observer& lines)
    : how_(how), lines_(lines), warn_(warn), startline_(how.autostart) {
  ctx_.warn = &warn_;
  ctx_.track_origin = static_cast<bool>(lines.on_line);
}

// Drops the LF ending a piece of n characters at buf[at], and a CR before
// it; a CR that ends the input without an LF belongs to the line end too.
std::size_t converter::strip_line_end(std::size_t at, std::size_t n, std::size_t max) {
  auto& buf = ctx_.buf;
  bool lf = n > 0 && buf[at + n - 1] == '\n';
  line_ended_ = lf;
  if (lf) --n;
  if ((lf || n < max) && n > 0 && buf[at + n - 1] == '\r') --n;
  buf[at + n] = 0;
  return n;
}

// A physical line begins at this offset of the logical line.  A later
// piece at the same offset replaces the earlier, which held nothing.
void converter::note_piece(std::size_t offset) {
  if (!lines_.on_line) return;
  if (piece_count_ > 0 && pieces_[piece_count_ - 1].offset == offset) --piece_count_;
  pieces_[piece_count_++] = {offset, line_counter_};
}

// Reads the next logical line into buf from byte 1; returns its length, or
// -1 at the end of the input.  Comment lines and empty lines are skipped.
QUORVANE_LINE_STEP long converter::read_logical_line(line_reader& in) {
  auto& buf = ctx_.buf;
  for (;;) {
    // A comment line is known by its first byte; it need not be copied.
    line_counter_ += static_cast<int>(in.skip_comments());
    std::size_t got = in.read_line(&buf[1], read_max);
    if (got == 0) return -1;
    buf[0] = ' ';
    ctx_.line_counter = ++line_counter_;
    previous_line_ = current_line_;
    piece_count_ = 0;
    note_piece(0);
    bool cut = got == read_max && buf[got] != '\n';  // the line goes on
    std::size_t len = strip_line_end(1, got, read_max);
    if (len == 0 || buf[1] == '#') {
      if (cut) in.skip_line();  // a comment longer than one read goes whole
      line_ended_ = true;
      continue;
    }
    // A backslash at the end joins the next physical line in its place.
    while (buf[len] == '\\' && len - 1 <= max_line) {
      std::size_t at = len, room = line_size - 1 - at;
      std::size_t more = in.read_line(&buf[at], room);
      if (more == 0) fail(message_code::input_ends_in_continuation, line_counter_);
      ctx_.line_counter = ++line_counter_;
      note_piece(at - 1);
      len = at - 1 + strip_line_end(at, more, room);
    }
    if (len > max_line) fail(message_code::line_too_long, line_counter_);
    // A NUL would end the text early and silently drop the rest of the line.
    if (std::memchr(&buf[1], 0, len)) fail(message_code::nul_byte_in_line, line_counter_);
    if (lines_.on_line) std::memcpy(original_.data(), &buf[1], len + 1);
    return static_cast<long>(len);
  }
}

QUORVANE_LINE_STEP std::size_t converter::skip_white(std::size_t p) const {
  while (is_white(ctx_.buf[p])) ++p;
  return p;
}

// Line-number mode: the line's own number; returns the text start.
QUORVANE_LINE_STEP std::size_t converter::number_given_line() {
  const auto& buf = ctx_.buf;
  std::size_t p = skip_white(0);
  if (!is_digit(buf[p])) fail(message_code::missing_line_number, line_counter_);
  long n = 0;
  for (; is_digit(buf[p]); ++p)
    if (n <= max_line_number) n = n * 10 + (buf[p] - '0');  // anything larger is out of range
  current_line_ = static_cast<int>(n);
  if (current_line_ <= previous_line_) fail(message_code::line_number_not_ascending, line_counter_);
  return p;
}

// Labels mode: the next generated number; the text starts at byte 0.
std::size_t converter::number_generated_line() {
  current_line_ += how_.label_step;
  if (current_line_ > max_line_number)
    fail(message_code::generated_line_number_too_big, 0,
         formatted("Generated line number is >9999 - %s",
                   how_.label_start > 1 || how_.label_step > 1 ? "try using `-s 1 -i 1'" : "too many lines!"));
  return 0;
}

// The stages that turn one numbered line into a line record.
QUORVANE_LINE_STEP void converter::handle_line(std::size_t text) {
  if (current_line_ < 0 || current_line_ > max_line_number) fail(message_code::line_number_out_of_range, line_counter_);
  text = skip_white(text);
  if (how_.labels) {
    if (is_digit(ctx_.buf[text])) fail(message_code::line_number_in_labels_mode, line_counter_);
    if (ctx_.buf[text] == '@') {
      text = define_label(ctx_, labels_, text, current_line_, pass_);
      if (ctx_.buf[text] == 0) {  // a lone definition names the next line
        current_line_ -= how_.label_step;
        return;
      }
    }
    if (pass_ == 1) return;
  }
  std::size_t length = translate_text(ctx_, text, how_.labels ? &labels_ : nullptr);
  append_line_record(current_line_, length);
  if (lines_.on_line) report_line(text, length);
}

// Hands the line to the observer, its origins as offsets in the text.
void converter::report_line(std::size_t text, std::size_t body_length) {
  for (std::size_t i = 0; i < body_length; ++i) --ctx_.origin[i];  // buf[1] is offset 0
  std::size_t len = std::strlen(reinterpret_cast<const char*>(original_.data()));
  line_report r;
  r.number = current_line_;
  r.text = {reinterpret_cast<const char*>(original_.data()), len};
  r.pieces = {pieces_.data(), piece_count_};
  r.text_start = text - 1;
  r.body = {ctx_.body.data(), body_length};
  r.origin = {ctx_.origin.data(), body_length};
  // The label edits stand where the text was as each one was made; taken
  // back past the ones before them, they are places in the line as typed.
  long shift = 0;
  for (std::size_t e = 0; e < ctx_.edit_count; ++e) {
    const label_edit& edit = ctx_.edits[e];
    references_[e] = {static_cast<std::size_t>(edit.at - 1 - shift), edit.replaced, edit.line};
    shift += static_cast<long>(edit.digits) - edit.replaced;
  }
  r.references = {references_.data(), ctx_.edit_count};
  lines_.on_line(r);
}

bool converter::failed_in_first_pass(int line) const {
  return std::binary_search(first_pass_failures_.begin(), first_pass_failures_.end(), line);
}

// Reads, numbers and translates the next line; false at the end.
QUORVANE_LINE_STEP bool converter::next_line(line_reader& in) {
  if (read_logical_line(in) < 0) return false;
  handle_line(how_.labels ? number_generated_line() : number_given_line());
  return true;
}

void converter::run_pass(line_reader& in) {
  if (how_.labels) current_line_ = how_.label_start - how_.label_step;
  line_counter_ = 0;
  if (pass_ > 1 && !in.rewind()) fail(message_code::input_not_seekable);
  if (!lines_.on_line_error) {
    while (next_line(in)) {
    }
    return;
  }
  for (;;) {
    try {
      if (!next_line(in)) return;
    } catch (const fatal_error& e) {
      // Keep-going mode: an error about a line leaves that line out.
      if (e.msg.line == 0) throw;
      if (!line_ended_) in.skip_line();
      line_ended_ = true;
      if (pass_ == 1 && how_.labels) {
        first_pass_failures_.push_back(e.msg.line);
        lines_.on_line_error(e.msg);
      } else if (!failed_in_first_pass(e.msg.line)) {
        lines_.on_line_error(e.msg);
      }
    }
  }
}

void converter::translate_input(byte_source& src) {
  line_reader in(src);
  image_end_ = 0;
  current_line_ = -1;  // so that 0 may be the first line number
  for (pass_ = 1; pass_ <= (how_.labels ? 2 : 1); ++pass_) run_pass(in);
  if (!how_.autostart_label.empty()) {
    if (!how_.labels) fail(message_code::autostart_label_without_labels);
    startline_ = start_label_line(labels_, how_.autostart_label);
    if (startline_ < 0) fail(message_code::undefined_autostart_label);
  }
}

void converter::append_line_record(int line_number, std::size_t body_length) {
  if (image_end_ + 4 + body_length >= image_size) fail(message_code::program_too_big);
  unsigned char* rec = &filebuf_[image_end_];
  rec[0] = static_cast<unsigned char>(line_number >> 8);  // big-endian, unlike
  rec[1] = static_cast<unsigned char>(line_number);       // everything else
  rec[2] = static_cast<unsigned char>(body_length);
  rec[3] = static_cast<unsigned char>(body_length >> 8);
  std::memcpy(rec + 4, ctx_.body.data(), body_length);
  image_end_ += 4 + body_length;
}

}  // namespace quorvane
