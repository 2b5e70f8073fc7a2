/*
 * Maps a message_code to a fixed identifier through a linear search of one constant table. Each
 * row pairs an enumerator with a string literal of the same spelling, so a code added to the enum
 * gets a name only once it has a row here too. The table is constexpr and is never written, so
 * calls share no changing state.
 */
#include "syntax/code_names.h"

namespace quorvane::check {

namespace {

// Rows are filled by position in braces, so the order of the members must stay code first, then
// name.
struct named_code {
  message_code code;
  // Views a string literal, which lives as long as the program, so it can be handed out without a
  // copy.
  std::string_view name;
};

// A program's own message (other) has no name: its words are all of it.
constexpr named_code names[] = {
    {message_code::input_unreadable, "input_unreadable"},
    {message_code::input_not_seekable, "input_not_seekable"},
    {message_code::input_ends_in_continuation, "input_ends_in_continuation"},
    {message_code::line_too_long, "line_too_long"},
    {message_code::nul_byte_in_line, "nul_byte_in_line"},
    {message_code::missing_line_number, "missing_line_number"},
    {message_code::line_number_not_ascending, "line_number_not_ascending"},
    {message_code::line_number_out_of_range, "line_number_out_of_range"},
    {message_code::line_number_in_labels_mode, "line_number_in_labels_mode"},
    {message_code::generated_line_number_too_big, "generated_line_number_too_big"},
    {message_code::incomplete_label_definition, "incomplete_label_definition"},
    {message_code::label_too_long, "label_too_long"},
    {message_code::too_many_labels, "too_many_labels"},
    {message_code::label_redefined, "label_redefined"},
    {message_code::undefined_label, "undefined_label"},
    {message_code::line_too_long_after_labels, "line_too_long_after_labels"},
    {message_code::line_too_big, "line_too_big"},
    {message_code::number_out_of_range, "number_out_of_range"},
    {message_code::bad_bin_number, "bad_bin_number"},
    {message_code::bad_hex_number, "bad_hex_number"},
    {message_code::bad_block_graphics_escape, "bad_block_graphics_escape"},
    {message_code::unknown_escape, "unknown_escape"},
    {message_code::character_code_too_big, "character_code_too_big"},
    {message_code::program_too_big, "program_too_big"},
    {message_code::autostart_label_without_labels, "autostart_label_without_labels"},
    {message_code::undefined_autostart_label, "undefined_autostart_label"},
    {message_code::autostart_out_of_range, "autostart_out_of_range"},
    {message_code::label_step_out_of_range, "label_step_out_of_range"},
    {message_code::label_start_out_of_range, "label_start_out_of_range"},
    {message_code::autostart_label_too_long, "autostart_label_too_long"},
    {message_code::syntax_error, "syntax_error"},
    {message_code::keyword_as_variable, "keyword_as_variable"},
    {message_code::no_line_numbers, "no_line_numbers"},
    {message_code::utf8_character, "utf8_character"},
    {message_code::jump_to_missing_line, "jump_to_missing_line"},
    {message_code::unassigned_variable, "unassigned_variable"},
    {message_code::refused_when_typed, "refused_when_typed"},
    {message_code::empty_label, "empty_label"},
    {message_code::colour_out_of_range, "colour_out_of_range"},
    {message_code::subscript_out_of_range, "subscript_out_of_range"},
    {message_code::next_without_for, "next_without_for"},
    {message_code::for_without_next, "for_without_next"},
    {message_code::return_without_go_sub, "return_without_go_sub"},
    {message_code::out_of_memory, "out_of_memory"},
    {message_code::joined_strings, "joined_strings"},
};

}  // namespace

// The view returned points at static storage: the caller may keep it and has nothing to free.
// label_redefined gives "label_redefined"; other matches no row and gives an empty view.
std::string_view code_name(message_code code) {
  // The first match wins, so the order of the rows matters only if a code were listed twice.
  for (const named_code& n : names)
    if (n.code == code) return n.name;
  // A default string_view has a null data(), so test the result with empty() before handing its
  // pointer to anything that expects a C string.
  return {};
}

}  // namespace quorvane::check
