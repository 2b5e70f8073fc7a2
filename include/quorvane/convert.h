// Converting: ZX Spectrum BASIC listings, as text, into the program the
// Spectrum stores, and that program into a raw image, a TAP or a TZX tape.
//
// Every call is independent of every other: a conversion keeps all its
// state in objects of its own, so two conversions may run one after the
// other or at once on two threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/message.h"

namespace quorvane {

/// The forms a program can be written in; the values are those of -t.
enum class output_form { raw = 0, tap = 1, tzx = 2 };

/// The auto-start line of a tape header that means "none".
inline constexpr int no_autostart = 32768;

/// What a conversion is told.  The defaults are those of the command line.
struct settings {
  output_form form = output_form::tzx;
  std::string name;              // tape header name; cut to 10 bytes
  int autostart = no_autostart;  // 0 to 9999, or no_autostart
  std::string autostart_label;   // labels mode: the auto-start line is this label's
  bool labels = false;           // labels mode: the listing has no line numbers
  int label_start = 10;          // labels mode: the first line number (0 to 9999)
  int label_step = 2;            // labels mode: the step (1 to 1000)
};

/// Where a piece of a logical line came from: the text from offset on (up
/// to the next piece) is physical input line `line`, from its first column.
/// A line ending in a backslash is continued by the next physical line,
/// which takes the backslash's place.
struct line_piece {
  std::size_t offset = 0;
  int line = 0;
};

/// A label reference that the converter replaced by its line's number:
/// the bytes [at, at + length) of the logical line, the '@' and the name.
struct label_reference {
  std::size_t at = 0, length = 0;
  int line = 0;  // the number of the line it names
};

/// One logical line as it was translated, for callers that look at lines:
/// a checker, an editor.  The spans are valid only during the call.
struct line_report {
  int number = 0;                         // its BASIC line number
  std::string_view text;                  // the logical line as read: continuations joined, no line end
  std::span<const line_piece> pieces;     // the physical lines of text, the first at offset 0
  std::size_t text_start = 0;             // where the statement text begins, behind number or label
  std::span<const unsigned char> body;    // the stored body, ENTER (0x0D) included
  std::span<const std::uint16_t> origin;  // for each body byte, the offset in text it came from
  /// In labels mode, the label references replaced, in the order of the text.
  std::span<const label_reference> references;
};

/// How a conversion reports on its lines.  By default it stops at the first
/// error, as quorvane does.
struct line_observer {
  std::function<void(const line_report&)> on_line;  // each line translated
  // When set, an error in a line is handed here, the line is left out and
  // the conversion goes on with the next line; errors that concern the
  // whole run (input, image size, auto-start) still end it.
  std::function<void(const message&)> on_line_error;
};

/// The outcome of a conversion.
struct conversion {
  bool ok = false;
  message error;                       // when !ok: what quorvane prints
  std::vector<unsigned char> program;  // the program image: the line records
  int autostart = no_autostart;        // the header's auto-start line, a label resolved
  std::vector<unsigned char> output;   // the file in the chosen form
};

/// Converts a listing held in memory.
conversion convert(std::span<const unsigned char> listing, const settings& how, const warning_sink& warn = {},
                   const line_observer& lines = {});
conversion convert(std::string_view listing, const settings& how, const warning_sink& warn = {},
                   const line_observer& lines = {});

/// Converts a listing read from in a piece at a time, so that a listing of
/// any size costs a fixed amount of memory.  Labels mode seeks back to the
/// start of in for its second pass.  input_name is used in messages.
conversion convert(std::FILE* in, std::string_view input_name, const settings& how, const warning_sink& warn = {},
                   const line_observer& lines = {});

/// The file of a program image in the chosen form: the image itself, or a
/// TAP or TZX tape of a Program header and a data block.
std::vector<unsigned char> write_tape(std::span<const unsigned char> program, output_form form, std::string_view name,
                                      int autostart);

/// One line translated on its own.
struct translated_line {
  bool ok = false;
  message error;                      // when !ok
  std::vector<unsigned char> body;    // the stored body, ENTER (0x0D) included
  std::vector<std::uint16_t> origin;  // for each body byte, the offset in text it came from
};

/// Translates the text of one BASIC line, what stands behind its line
/// number: keywords become tokens, numbers get their hidden forms, DEF FN
/// parameters their slots, escapes their codes.  Labels are not replaced.
/// line is the number shown in messages.
translated_line translate_line(std::string_view text, int line = 0, const warning_sink& warn = {});

}  // namespace quorvane
