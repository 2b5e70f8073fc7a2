// The first line that quorvane-list writes, "# quorvane -n NAME -a 10 -t 1":
// the options that build the program again.  Its auto-start line is a
// line number like any other, so it is renumbered with the lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumbering/source_text.h"

namespace quorvane::renumber {

/// A word of the options line: the bytes [begin, end) of the text.
struct option_word {
  std::size_t begin = 0, end = 0;
};

/// The letters of quorvane's options that take a value ("-a 10"); the
/// others are switches.
inline constexpr std::string_view value_letters = "ainostm";

/// Whether the option letter takes a value.
constexpr bool takes_value(char letter) { return value_letters.find(letter) != std::string_view::npos; }

/// The shell words of line from offset from on, as quorvane-list writes
/// them: '...' quoting (an apostrophe as '\''), "$(printf '...')" and a
/// backslash that keeps the character behind it.
std::vector<option_word> shell_words(std::string_view line, std::size_t from = 0);

/// What a shell word says once its quotes and backslashes are read; a
/// $(...) stays as it is written.
std::string unquoted(std::string_view word);

struct options_line {
  std::size_t end_of_command = 0;  // behind "# quorvane"
  std::vector<option_word> words;  // shell words, quotes kept

  /// The index of the word that is the option `name` ("-a"), if any; an
  /// option's argument is the word behind it.
  std::optional<std::size_t> index_of(std::string_view text, std::string_view name) const;
  std::string_view word(std::string_view text, std::size_t i) const {
    return text.substr(words[i].begin, words[i].end - words[i].begin);
  }
  /// The index of the word behind the option `name`: its argument, if any.
  std::optional<std::size_t> argument_index(std::string_view text, std::string_view name) const;
  /// The argument of the option `name`, if any.
  std::optional<std::string_view> argument(std::string_view text, std::string_view name) const;
  /// The argument of the option `name` as a line number: 1 to 5 digits,
  /// read as quorvane reads them ("01300" is 1300); none otherwise.
  std::optional<int> line_number(std::string_view text, std::string_view name) const;
};

/// The options line, when the listing's first line is one.
std::optional<options_line> find_options_line(const source_text& source);

}  // namespace quorvane::renumber
