// quorvane's messages: every error and warning of the library carries its
// place, its severity and a code that says what it is about.  A program
// decides on the code, never on the words, and prints a message with
// printed(), which gives the text exactly as quorvane prints it.
#pragma once

#include <functional>
#include <string>

namespace quorvane {

enum class severity { error, warning, note };

/// What a message is about.
enum class message_code {
  other,  // a program's own message: its text is the whole of it, as printed

  // Reading the listing.
  input_unreadable,          // the input file could not be read
  input_not_seekable,        // labels mode reads the input twice
  input_ends_in_continuation,  // a backslash on the last line
  line_too_long,             // a logical line longer than the input buffer
  nul_byte_in_line,

  // Line numbers.
  missing_line_number,
  line_number_not_ascending,
  line_number_out_of_range,
  line_number_in_labels_mode,
  generated_line_number_too_big,  // labels mode ran past 9999

  // Labels.
  incomplete_label_definition,  // "@name" without its ':'
  label_too_long,
  too_many_labels,
  label_redefined,
  undefined_label,
  line_too_long_after_labels,

  // A line's body: numbers and escapes.
  line_too_big,           // the stored body outgrows its buffer
  number_out_of_range,    // a number the 5-byte form cannot hold
  bad_bin_number,
  bad_hex_number,
  bad_block_graphics_escape,
  unknown_escape,         // a warning: the escape is inserted literally
  character_code_too_big,  // a warning: \{n} with n past 255

  // The whole program.
  program_too_big,
  autostart_label_without_labels,
  undefined_autostart_label,

  // The settings of a conversion.
  autostart_out_of_range,
  label_step_out_of_range,
  label_start_out_of_range,
  autostart_label_too_long,

  // The checker's findings.
  syntax_error,                  // a line the Spectrum's editor would refuse
  keyword_as_variable,           // ... where a keyword stands for a variable named like it
  no_line_numbers,               // missing line numbers on every line: a listing of labels mode
  utf8_character,                // a character the Spectrum does not have
  jump_to_missing_line,
  unassigned_variable,           // read, and given a value nowhere
  refused_when_typed,            // runs as stored; the editor refuses the line typed or edited
  empty_label,                   // "@:", which every lone '@' names
  colour_out_of_range,           // a constant colour the Spectrum refuses: K Invalid colour
  subscript_out_of_range,        // a constant subscript outside a constant DIM: 3 Subscript wrong
  next_without_for,              // NEXT of a variable that no FOR sets
  for_without_next,              // a FOR whose variable no NEXT names
  return_without_go_sub,         // RETURN in a program that has no GO SUB
  out_of_memory,                 // the program does not fit below RAMTOP: 4 Out of memory
  joined_strings,                // two strings side by side, stored as one with a quote inside
};

/// An error or a warning.
struct message {
  int line = 0;      // the physical input line it is about (from 1), 0 for none
  std::string text;  // its words alone, without place or line end ("undefined label"); code other: all of it
  int column = 0;    // the column it is about (from 1), 0 for the line as a whole
  severity kind = severity::error;
  message_code code = message_code::other;
};

/// The message as quorvane prints it, line end included:
/// "line 12: undefined label\n", "line 3: warning: unknown escape `q', ...\n".
std::string printed(const message& m);

/// Receives each warning as it arises; the conversion goes on.
using warning_sink = std::function<void(const message&)>;

}  // namespace quorvane
