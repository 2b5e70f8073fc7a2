// The command line of quorvane-tape.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/options.h"
#include "io/program_io.h"
#include "quorvane/quorvane.h"
#include "tapebuilder/part_word.h"

namespace quorvane::tapebuilder {

/// The version a TZX file gives in its preamble, as major.minor: 1.10 is
/// 1 and 10.
struct tzx_version {
  unsigned char major = 1, minor = 13;
  bool operator==(const tzx_version&) const = default;
};

/// "1.13" for 1 and 13: the minor version in at least two digits.
std::string format_version(const tzx_version& v);

struct options {
  std::string output;                      // -o; empty: named after the first part
  std::optional<output_form> fixed_form;   // -t
  std::optional<std::string> description;  // -d
  std::optional<std::string> title, author, year;
  tzx_version tzx;  // --tzx-version
  bool tzx_given = false;
  std::vector<part_word> parts;
  bool extract = false;  // -x TAPE DIR
  std::string tape, dir;
  bool force = false;  // -f: -x into a directory that holds files
};

/// quorvane-tape's options, for the one scanner of every companion.
extern const io::option option_table[9];

/// Reads the command line, args[0] the program's name; a bad one is a
/// usage failure (cannot_try).  Options may stand anywhere; after "--"
/// every word is a part.  -h, --help and --version are answered before.
options parse_options(io::program_args args);
/// The same for the words behind the program's name.
options parse_options(const std::vector<std::string>& words);

/// The usage text.
const char* usage();

/// The output file: -o, or the first part's file name without directory
/// and extension, and ".tzx" (".tap" under -t 1), in the current directory.
std::string output_name(const options& o);

/// An output name ending in ".wav" (in any case): the tape as sound.
bool writes_sound(const options& o);

/// TAP or TZX: -t, or else the output name: ".tap" in any case is TAP,
/// every other name TZX.
output_form output_form_of(const options& o);

}  // namespace quorvane::tapebuilder
