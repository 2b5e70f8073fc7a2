// One scanner of command lines for every companion: each program gives its
// options as one table, and the scanner reads the words as every program
// reads them.  A letter option has a long name too (-o and --output); a
// long name may stand alone.  Letters without argument may be grouped
// (-rR); an option that takes an argument takes the rest of its word (-p2,
// --output=f) or else the next word, whatever it says (-o -h names a file
// -h); an option may take a second argument too, always the word after
// its first (-x TAPE DIR); "--" ends the options; "-" is a file name,
// standard input.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "io/program_io.h"

namespace quorvane::io {

struct option {
  char letter = 0;        // 0: a long name alone
  std::string_view name;  // the long name, without "--"
  bool takes_argument = false;
  bool takes_two = false;  // and a second argument, the next word (takes_argument too)
};

/// An option with its argument, or an operand (a file name, "-" too).
struct scanned {
  const option* opt = nullptr;   // nullptr for an operand
  std::string_view argument;     // the option's argument, or the operand
  std::string spelled;           // the option as given ("-o", "--output"), for messages
  std::string_view second = {};  // an option's second argument
};

class option_scanner {
 public:
  /// args[0] is the program's name; program names it in messages.
  option_scanner(std::string_view program, program_args args, std::span<const option> table)
      : program_(program), args_(args), table_(table) {}

  /// The next option or operand; false when the words are done.  An
  /// unknown option, a missing argument or an argument given to an option
  /// that takes none is a usage_failure (cannot_try).
  bool next(scanned& s);

 private:
  const option* letter(char c) const;
  const option* named(std::string_view name) const;
  bool long_option(std::string_view word, scanned& s);
  bool letter_option(scanned& s);
  void take_second(scanned& s);
  [[noreturn]] void missing_argument(const option& o, const std::string& spelled) const;

  std::string_view program_;
  program_args args_;
  std::span<const option> table_;
  std::size_t word_ = 1;    // the next word
  std::size_t letter_ = 0;  // within a group of letters: the next one, 0 when none
  bool operands_only_ = false;
};

/// answer_standard_options for a program with a table: -h within a group
/// of letters is a question too, and the arguments of the table's options
/// are skipped as the scanner takes them.
bool answer_standard_options(program_args args, std::string_view name, std::string_view usage, program_io& io,
                             std::span<const option> table);

}  // namespace quorvane::io
