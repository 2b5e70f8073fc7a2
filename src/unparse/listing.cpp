#include "unparse/listing.h"

#include <cstdarg>
#include <cstdio>
#include <span>

#include "core/codes.h"
#include "unparse/round_trip.h"
#include "unparse/list_line.h"
#include "listing/options_line.h"
#include "listing/saved_variables.h"
#include "tape/read_tape.h"

namespace quorvane::list {
namespace {

constexpr std::size_t comment_chunk = 1000;  // a comment line stays well inside one read

std::string bytes_text(std::size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// "NUMBER " for a line number from 0 to 9999, written into p (snprintf
// would cost more than listing a short line).
std::size_t line_prefix(int number, char (&p)[8]) {
  std::size_t n = 0;
  for (int d = 1000; d > 1; d /= 10)
    if (number >= d) p[n++] = static_cast<char>('0' + number / d % 10);
  p[n++] = static_cast<char>('0' + number % 10);
  p[n++] = ' ';
  return n;
}

class lister {
 public:
  lister(const program& prog, tape_form form, const notice_sink& notes, bool readable)
      : prog_(prog), form_(form), notes_(notes), readable_(readable) {}

  listing run() {
    out_.text.reserve(2 * prog_.image.size() + 64);  // a listing is about as long as its program
    options_line();
    std::size_t end = program_end();
    const std::vector<unsigned char>& b = prog_.image;
    std::size_t p = 0;
    while (p < end) {
      if (form_ == tape_form::raw && b[p] >= first_variable_byte) break;
      if (end - p < 4) {
        warn("%s after the last line %s not a line record; %s not listed", bytes_text(end - p).c_str(),
             end - p == 1 ? "is" : "are", end - p == 1 ? "it is" : "they are");
        p = end;
        break;
      }
      int number = b[p] << 8 | b[p + 1];
      std::size_t length = static_cast<std::size_t>(b[p + 2] | b[p + 3] << 8);
      if (length > end - p - 4) {
        warn_at(number, "its record runs %s past the end of the program; listed as a comment",
                bytes_text(length - (end - p - 4)).c_str());
        comment(number, {b.data() + p + 4, end - p - 4});
        p = end;
        break;
      }
      line(number, {b.data() + p + 4, length});
      p += 4 + length;
    }
    rounding_note();
    if (p < b.size()) variables({b.data() + p, b.size() - p});
    if (p >= image_size)
      warn("the program is %zu bytes long, more than quorvane builds (%zu at most)", p, image_size - 1);
    return out_;
  }

 private:
  const program& prog_;
  tape_form form_;
  const notice_sink& notes_;
  bool readable_;
  listing out_;
  line_lister lines_;
  round_trip round_trip_;
  int previous_ = -1;
  int rounded_ = 0;        // numbers whose form is the ROM's rounding of their digits
  int hidden_values_ = 0;  // readable: numbers listed as the value of their form

  // Messages about a line name it first, the way quorvane's do; line -1
  // is the program as a whole (0 is a line number like any other).
  void report(severity kind, int line, const char* fmt, va_list ap) {
    if (!notes_) return;
    char msg[512];
    std::vsnprintf(msg, sizeof msg, fmt, ap);
    notes_({kind, line >= 0 ? "line " + std::to_string(line) + ": " + msg : std::string(msg)});
  }

  // Something that the rebuilt program will not have, in the program or
  // in one of its lines.
  void warn(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    va_list ap;
    va_start(ap, fmt);
    report(severity::warning, -1, fmt, ap);
    va_end(ap);
    out_.exact = false;
  }
  void warn_at(int line, const char* fmt, ...) __attribute__((format(printf, 3, 4))) {
    va_list ap;
    va_start(ap, fmt);
    report(severity::warning, line, fmt, ap);
    va_end(ap);
    out_.exact = false;
  }

  // Worth knowing, but the listing keeps every byte.
  void note(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    va_list ap;
    va_start(ap, fmt);
    report(severity::note, -1, fmt, ap);
    va_end(ap);
  }
  void note_at(int line, const char* fmt, ...) __attribute__((format(printf, 3, 4))) {
    va_list ap;
    va_start(ap, fmt);
    report(severity::note, line, fmt, ap);
    va_end(ap);
  }

  // The tape header's program length says where the variables begin.
  std::size_t program_end() {
    if (prog_.program_length > prog_.image.size()) {
      warn("the header puts the variables at %zu, behind the %zu bytes of the data block", prog_.program_length,
           prog_.image.size());
      return prog_.image.size();
    }
    return prog_.program_length;
  }

  void options_line() {
    quorvane::listing::listing_options o;
    if (form_ != tape_form::raw) {
      std::string name = prog_.has_described_name ? prog_.described_name : quorvane::tape::trimmed_name(prog_.name);
      if (name.find('\0') != std::string::npos)
        warn("the tape name holds a zero byte, which no -n option can give");
      else if (!quorvane::listing::shell_word(name))
        warn("the tape name ends in a line feed, which no shell word gives back to -n");
      else if (!name.empty())
        o.name = name;
      if (prog_.autostart <= static_cast<unsigned>(max_line_number))
        o.autostart = static_cast<int>(prog_.autostart);
      else if (prog_.autostart != no_autostart)
        warn("the auto-start value %u is none that -a can give (0 to 9999, or none)", prog_.autostart);
    }
    if (form_ == tape_form::tap) o.form = output_form::tap;
    if (form_ == tape_form::raw) o.form = output_form::raw;
    out_.text += quorvane::listing::options_line_text(o) + "\n";
  }

  void line(int number, std::span<const unsigned char> record) {
    if (record.empty() || record.back() != enter) {
      warn_at(number, "does not end with ENTER (0x0D); listed as a comment");
      comment(number, record);
      return;
    }
    if (number > max_line_number) {
      warn_at(number, "line number above %d; listed as a comment", max_line_number);
      comment(number, record.first(record.size() - 1));
      return;
    }
    if (number <= previous_) {
      warn_at(number, "not greater than the line before it (%d); listed as a comment", previous_);
      comment(number, record.first(record.size() - 1));
      return;
    }
    std::span<const unsigned char> body = record.first(record.size() - 1);
    char prefix[8];
    std::size_t prefix_size = line_prefix(number, prefix);
    std::string shortest;
    bool fitted = false;
    for (escape_level level : {escape_level::plain, escape_level::letters, escape_level::all}) {
      const line_facts& l = lines_.list(body, level, readable_);
      std::string_view text = lines_.text();
      // A line longer than one input line cannot be read back at all.
      bool fits = prefix_size + text.size() <= max_line;
      fitted = fitted || fits;
      if (fits && (l.edits.empty() ? round_trip_.converts_back(text, record)
                                   : round_trip_.converts_back(text, expected(record, l)))) {
        if (l.hidden_number_differs)
          note_at(number, "a hidden number differs from its text `%s'; kept as escapes", l.differing_number.c_str());
        rounded_ += l.rounded_numbers;
        hidden_values_ += l.hidden_values;
        if (!l.edits.empty()) out_.exact = false;
        out_.text.append(prefix, prefix_size).append(text) += '\n';
        previous_ = number;
        return;
      }
      if (shortest.empty() || text.size() < shortest.size()) shortest = text;
    }
    // Every form that fits gives more bytes than the encoder holds for a line.
    if (fitted)
      warn_at(number, "its %zu bytes are more than quorvane encodes in one line; listed as a comment", record.size());
    else
      warn_at(number, "too long for the listing form (more than %zu characters); listed as a comment", max_line);
    comment_text(std::string(prefix, prefix_size) + shortest);
  }

  // The body that the listed line must give: the record itself, but with
  // the bytes that a readable listing's numbers give in place of theirs.
  std::vector<unsigned char> expected(std::span<const unsigned char> record, const line_facts& l) {
    std::vector<unsigned char> e;
    std::size_t from = 0;
    for (const body_edit& edit : l.edits) {
      e.insert(e.end(), record.begin() + static_cast<std::ptrdiff_t>(from),
               record.begin() + static_cast<std::ptrdiff_t>(edit.at));
      e.insert(e.end(), edit.bytes.begin(), edit.bytes.end());
      from = edit.at + edit.length;
    }
    e.insert(e.end(), record.begin() + static_cast<std::ptrdiff_t>(from), record.end());
    return e;
  }

  void rounding_note() {
    if (hidden_values_ == 1)
      note("1 number is listed as the value its hidden form holds, not as the digits the program shows");
    else if (hidden_values_ > 1)
      note("%d numbers are listed as the values their hidden forms hold, not as the digits the program shows",
           hidden_values_);
    if (rounded_ == 0) return;
    bool one = rounded_ == 1;
    if (readable_)
      note(
          "%d number%s listed as digits alone; quorvane will store %s with its exact rounding instead of the "
          "ROM's",
          rounded_, one ? " is" : "s are", one ? "it" : "them");
    else
      note("%d number%s the ROM's own rounding of %s digits through escapes; -R lists %s as digits alone", rounded_,
           one ? " keeps" : "s keep", one ? "its" : "their", one ? "it" : "them");
  }

  // What a program saved with its variables holds behind the last line.
  void variables(std::span<const unsigned char> area) {
    out_.text += "#\n# " + std::string(quorvane::listing::saved_variables_heading) + "\n";
    for (const std::string& l : quorvane::listing::saved_variable_comments(area)) comment_text(l);
    warn("the saved variables (%s) are listed as comments; quorvane does not rebuild them",
         bytes_text(area.size()).c_str());
  }

  // A line that cannot be a program line, as readable text behind '#'.
  void comment(int number, std::span<const unsigned char> bytes) {
    lines_.list(bytes, escape_level::plain);
    comment_text(std::to_string(number) + " " + std::string(lines_.text()));
  }

  // Written in pieces, so that no comment line is longer than one read.
  void comment_text(const std::string& t) {
    for (std::size_t k = 0; k < t.size() || k == 0; k += comment_chunk)
      out_.text += (k == 0 ? "# " : "#   ") + t.substr(k, comment_chunk) + "\n";
  }
};

}  // namespace

listing list_program(const program& prog, tape_form form, const notice_sink& notes, bool readable) {
  return lister(prog, form, notes, readable).run();
}

}  // namespace quorvane::list
