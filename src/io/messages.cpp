/*
 * Builds message texts, each ended by a newline, and the exception that carries one. File names go
 * through shown_name, so a dash or a control byte looks the same in a returned message and in a
 * thrown one.
 */
#include "io/messages.h"

#include "core/escaped.h"

namespace quorvane::io {

std::string shown_name(std::string_view file) {
  return file == "-" ? "<stdin>" : escaped(file, kept_bytes::all_but_controls);
}

std::string about_file(std::string_view program, std::string_view file, std::string_view text) {
  return std::string(program).append(": ").append(shown_name(file)).append(": ").append(text).append("\n");
}

std::string about_program(std::string_view program, std::string_view text) {
  return std::string(program).append(": ").append(text).append("\n");
}

std::string about_place(std::string_view file, int line, int column, std::string_view severity, std::string_view text) {
  return shown_name(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + std::string(severity) +
         ": " + std::string(text) + "\n";
}

namespace {

// An empty program gives no prefix, so the message does not start with a stray colon.
std::string lead(std::string_view program) { return program.empty() ? std::string() : std::string(program) + ": "; }

}  // namespace

// The base gets the finished line and the parts stay beside it; file holds the shown form, not a
// name to open.
cannot_try::cannot_try(std::string_view program, std::string_view file_named, std::string_view words)
    : fatal_error(lead(program) + shown_name(file_named) + ": " + std::string(words) + "\n"),
      names_file(true),
      file(shown_name(file_named)),
      text(words) {}

cannot_try::cannot_try(std::string_view program, std::string_view words)
    : fatal_error(lead(program) + std::string(words) + "\n"), text(words) {}

void usage_failure(std::string_view program, std::string_view text) { throw cannot_try(program, text); }

}  // namespace quorvane::io
