/*
 * Turns a message into the text printed for it. A constant table holds one row for each code, in
 * the order of the codes, so finding a form is a single index; two compile-time checks guard the
 * order and the length. printed takes the row from form_of and sets the message's own text between
 * the row's line number, lead and end. Row 0 doubles as the fallback for a code outside the table.
 */
#include "core/message_forms.h"

#include <array>
#include <cstddef>

namespace quorvane {

namespace {

using enum message_code;
constexpr severity error = severity::error, warning = severity::warning;

// The words are quorvane's since its first version, capitals and
// punctuation included: scripts compare them.
constexpr message_form forms[] = {
    {other, error, false, ""},
    {input_unreadable, error, false, ""},
    {input_not_seekable, error, false, "Need seekable input for label support"},
    {input_ends_in_continuation, error, true, "input ends inside a continued line"},
    {line_too_long, error, true, "line too big for input buffer"},
    {nul_byte_in_line, error, true, "NUL byte in line"},
    {missing_line_number, error, true, "missing line number"},
    {line_number_not_ascending, error, true, "line no. not greater than previous one"},
    {line_number_out_of_range, error, true, "line no. out of range"},
    {line_number_in_labels_mode, error, true, "line number used in labels mode"},
    {generated_line_number_too_big, error, false, ""},
    {incomplete_label_definition, error, true, "incomplete token definition"},
    {label_too_long, error, true, "token too long"},
    {too_many_labels, error, true, "too many labels"},
    {label_redefined, error, true, "attempt to redefine label"},
    {undefined_label, error, true, "undefined label"},
    {line_too_long_after_labels, error, true, "line too big for input buffer after label substitution"},
    {line_too_big, error, true, "line too big"},
    {number_out_of_range, error, true, "exponent out of range (number too big)"},
    {bad_bin_number, error, true, "bad BIN number"},
    {bad_hex_number, error, true, "bad BIN 0x... number"},
    {bad_block_graphics_escape, error, true, "invalid block graphics escape"},
    {unknown_escape, warning, true, "", "warning: "},
    {character_code_too_big, warning, true, "", "", " \n"},
    {program_too_big, error, false, "program too big!"},
    {autostart_label_without_labels, error, false, "Auto-start label specified, but not using labels!"},
    {undefined_autostart_label, error, false, "Auto-start label is undefined"},
    {autostart_out_of_range, error, false, "Auto-start line must be in the range 0 to 9999."},
    {label_step_out_of_range, error, false, "Label line incr. must be in the range 1 to 1000."},
    {label_start_out_of_range, error, false, "Label start line must be in the range 0 to 9999."},
    {autostart_label_too_long, error, false, "Auto-start label too long"},
    // The checker writes its findings in its own form, with place and source line.
    {syntax_error, error, false, ""},
    {keyword_as_variable, error, false, ""},
    {no_line_numbers, error, true, ""},
    {utf8_character, warning, false, ""},
    {jump_to_missing_line, warning, false, ""},
    {unassigned_variable, warning, false, ""},
    {refused_when_typed, warning, false, ""},
    {empty_label, warning, false, ""},
    {colour_out_of_range, warning, false, ""},
    {subscript_out_of_range, warning, false, ""},
    {next_without_for, warning, false, ""},
    {for_without_next, warning, false, ""},
    {return_without_go_sub, warning, false, ""},
    {out_of_memory, warning, false, ""},
    {joined_strings, warning, false, ""},
};

// Compares each row's code with its position. A row put in the wrong place stops the build instead
// of giving a message the form of another.
constexpr bool indexed_by_code() {
  for (std::size_t i = 0; i < std::size(forms); ++i)
    if (static_cast<std::size_t>(forms[i].code) != i) return false;
  return true;
}
static_assert(indexed_by_code(), "the forms are in the order of message_code");
// The order check alone would pass with rows missing at the end. A code added behind
// joined_strings needs its row and its name in this line.
static_assert(std::size(forms) == static_cast<std::size_t>(joined_strings) + 1, "a form for every code");

}  // namespace

// A negative value would turn into a huge index in the cast, so one comparison covers both ends.
// The reference is to static data and stays valid.
const message_form& form_of(message_code code) {
  auto i = static_cast<std::size_t>(code);
  return i < std::size(forms) ? forms[i] : forms[0];
}

std::string printed(const message& m) {
  // This text goes out just as it is, with no newline added; a code outside the table shares row 0
  // but does get the newline.
  if (m.code == message_code::other) return m.text;
  const message_form& f = form_of(m.code);
  std::string text = f.placed ? "line " + std::to_string(m.line) + ": " : std::string();
  text += f.lead;
  text += m.text;
  text += f.end;
  return text;
}

}  // namespace quorvane
