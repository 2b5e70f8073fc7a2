/*
 * Walks a program image record by record and accepts a line's text only once converts_back has
 * checked it against the stored record. A record is a two-byte line number, high byte first, a
 * two-byte length, low byte first, and that many bytes. run() writes the options comment, finds
 * where the program ends and hands each whole record to line(), which tries the escape levels in
 * turn. A line that fails there becomes a comment with a warning, and the walk goes on.
 */
#include "list/listing.h"

#include <cstdarg>
#include <cstdio>
#include <span>

#include "core/codes.h"
#include "list/check_line.h"
#include "list/list_line.h"

namespace quorvane::list {
namespace {

constexpr unsigned char first_variable_byte = 0x40;  // every variable's first byte is at least this
constexpr std::size_t comment_chunk = 1000;  // a comment line stays well inside one read

// Good for one run: out_ and previous_ build up as it goes. The program and the stream are held by
// reference and must outlive it.
class lister {
 public:
  lister(const program& prog, tape_form form, std::ostream& err) : prog_(prog), form_(form), err_(err) {}

  listing run() {
    options_line();
    std::size_t end = program_end();
    const std::vector<unsigned char>& b = prog_.image;
    std::size_t p = 0;
    while (p < end) {
      // A raw image has no header, and its program_length is the whole image, so only the first
      // byte of a record can tell a line from a variable.
      if (form_ == tape_form::raw && b[p] >= first_variable_byte) break;
      // The four bytes of number and length must be there before they are read below.
      if (end - p < 4) {
        warn("%zu bytes after the last line are not a line record; they are not listed", end - p);
        p = end;
        break;
      }
      int number = b[p] << 8 | b[p + 1];
      std::size_t length = static_cast<std::size_t>(b[p + 2] | b[p + 3] << 8);
      // At least 4 bytes are left here, so the subtraction cannot wrap below zero.
      if (length > end - p - 4) {
        warn("line %d: its record runs %zu bytes past the end of the program; listed as a comment",
             number, length - (end - p - 4));
        comment(number, {b.data() + p + 4, end - p - 4});
        p = end;
        break;
      }
      line(number, {b.data() + p + 4, length});
      // Even a record of length 0 moves p by 4, so the loop comes to an end.
      p += 4 + length;
    }
    if (p < b.size())
      warn("%zu bytes after the last line (the variables) are not listed", b.size() - p);
    if (p >= image_size)
      warn("the program is %zu bytes long, more than quorvane builds (%zu at most)", p, image_size - 1);
    return out_;
  }

 private:
  const program& prog_;
  tape_form form_;
  std::ostream& err_;
  listing out_;
  int previous_ = -1;

  void warn(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    va_list ap;
    va_start(ap, fmt);
    char msg[512];
    std::vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    // Messages about a line name it first, the way quorvane's do.
    std::string m = msg;
    std::size_t colon = m.find(": ");
    if (m.rfind("line ", 0) == 0 && colon != std::string::npos)
      err_ << m.substr(0, colon + 2) << "warning: " << m.substr(colon + 2) << "\n";
    else
      err_ << "warning: " << m << "\n";
    ++out_.warnings;
  }

  // The tape header's program length says where the variables begin.
  std::size_t program_end() {
    // The end is cut to the image's size, as run() indexes the image up to it.
    if (prog_.program_length > prog_.image.size()) {
      warn("the header puts the variables at %zu, behind the %zu bytes of the data block", prog_.program_length,
           prog_.image.size());
      return prog_.image.size();
    }
    return prog_.program_length;
  }

  void options_line() {
    std::string line = "# quorvane";
    if (form_ != tape_form::raw) {
      // For a name of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0: the name
      // is empty and no -n is written.
      std::string name = prog_.has_described_name ? prog_.described_name
                                                  : prog_.name.substr(0, prog_.name.find_last_not_of(' ') + 1);
      if (name.find('\0') != std::string::npos)
        warn("the tape name holds a zero byte, which no -n option can give");
      else if (!name.empty())
        line += " -n " + shell_word(name);
      if (prog_.autostart <= static_cast<unsigned>(max_line_number))
        line += " -a " + std::to_string(prog_.autostart);
      else if (prog_.autostart != no_autostart)
        warn("the auto-start value %u is none that -a can give (0 to 9999, or none)", prog_.autostart);
    }
    if (form_ == tape_form::tap) line += " -t 1";
    if (form_ == tape_form::raw) line += " -t 0";
    out_.text += line + "\n";
  }

  void line(int number, std::span<const unsigned char> record) {
    // The test for empty comes first, since back() needs at least one byte.
    if (record.empty() || record.back() != enter) {
      warn("line %d: does not end with ENTER (0x0D); listed as a comment", number);
      comment(number, record);
      return;
    }
    if (number > max_line_number) {
      warn("line %d: line number above %d; listed as a comment", number, max_line_number);
      comment(number, record.first(record.size() - 1));
      return;
    }
    // previous_ moves only when a line is really listed. After 10, a commented-out 500 and then
    // 20, the 20 is compared with 10 and still listed.
    if (number <= previous_) {
      warn("line %d: not greater than the line before it (%d); listed as a comment", number, previous_);
      comment(number, record.first(record.size() - 1));
      return;
    }
    std::span<const unsigned char> body = record.first(record.size() - 1);
    std::string prefix = std::to_string(number) + " ";
    std::string shortest;
    bool fitted = false;
    // Kept outside the loop because its hidden-number result is reported whichever level succeeds.
    listed_line plain = list_body(body, escape_level::plain);
    // From most to least readable: the first form that converts back wins.
    for (escape_level level : {escape_level::plain, escape_level::letters, escape_level::all}) {
      listed_line l = level == escape_level::plain ? plain : list_body(body, level);
      if (shortest.empty() || l.text.size() < shortest.size()) shortest = l.text;
      // A line longer than one input line cannot be read back at all.
      if (prefix.size() + l.text.size() > max_line) continue;
      // Tells the two failures apart below: no form was short enough, or one was but did not
      // convert back.
      fitted = true;
      if (converts_back(number, l.text, record)) {
        if (plain.hidden_number_differs)
          warn("line %d: a hidden number differs from its text `%s'; kept as escapes", number,
               plain.differing_number.c_str());
        out_.text += prefix + l.text + "\n";
        previous_ = number;
        return;
      }
    }
    // Every form that fits gives more bytes than the encoder holds for a line.
    if (fitted)
      warn("line %d: its %zu bytes are more than quorvane encodes in one line; listed as a comment", number,
           record.size());
    else
      warn("line %d: too long for the listing form (more than %zu characters); listed as a comment", number,
           max_line);
    comment_text(prefix + shortest);
  }

  // Uses the fully escaped form, so that no byte of a broken record, a line break for one, can end
  // the comment early.
  void comment(int number, std::span<const unsigned char> bytes) {
    comment_text(std::to_string(number) + " " + list_body(bytes, escape_level::all).text);
  }

  // Written in pieces, so that no comment line is longer than one read.
  void comment_text(const std::string& t) {
    // The k == 0 test gives even an empty text its "# " line. A text of 2500 characters becomes
    // pieces of 1000, 1000 and 500, the later ones behind "#   ".
    for (std::size_t k = 0; k < t.size() || k == 0; k += comment_chunk)
      out_.text += (k == 0 ? "# " : "#   ") + t.substr(k, comment_chunk) + "\n";
  }
};

}  // namespace

// Picks the plainest of three forms: ab.c stays bare, a b becomes 'a b', and it's becomes
// $'it\'s'. An empty word is not bare and comes out as ''.
std::string shell_word(const std::string& s) {
  bool bare = !s.empty(), printable = true;
  for (unsigned char c : s) {
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                std::string_view("._,+-/:%@=").find(static_cast<char>(c)) != std::string_view::npos;
    bare = bare && safe;
    // An apostrophe would end the '...' form, so it forces the $'...' one.
    printable = printable && c >= 0x20 && c < 0x7F && c != '\'';
  }
  if (bare) return s;
  if (printable) return "'" + s + "'";
  std::string w = "$'";
  for (unsigned char c : s) {
    if (c == '\\' || c == '\'') {
      w += '\\';
      w += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      w += static_cast<char>(c);
    } else {
      // Room for the backslash, the x, two digits and the final zero byte.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      w += hex;
    }
  }
  return w + "'";
}

listing list_program(const program& prog, tape_form form, std::ostream& err) {
  return lister(prog, form, err).run();
}

}  // namespace quorvane::list
