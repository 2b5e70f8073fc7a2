/*
 * Turns the words of a command line into one options value and answers what follows from it: the
 * output name, the form and whether sound is asked for. The scanner matches words against the
 * option table; take() stores each option, and every other word goes through parse_part() onto the
 * list of parts. Only when all words are read does check_together() refuse combinations, since
 * options may stand in any order. The questions at the end work on the finished options and keep
 * no state of their own.
 */
#include "tapebuilder/options.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>

#include "io/messages.h"

namespace quorvane::tapebuilder {
namespace {

// Does the name end in the extension (".tap"), in any case?
bool ends_in(const std::string& name, std::string_view extension) {
  // Without this test the subtraction below would wrap for a name shorter than the extension, and
  // substr would throw.
  if (name.size() < extension.size()) return false;
  std::string end = name.substr(name.size() - extension.size());
  // Setting bit 0x20 lowers ASCII letters and leaves the dot and digits as they are, so ".TAP"
  // compares as ".tap"; the extension passed in must itself be lower case.
  for (char& c : end) c = static_cast<char>(c | 0x20);
  return end == extension;
}

// A command line that asks what cannot be done: the job is not tried.
[[noreturn]] void bad_option(const std::string& what) { io::usage_failure("quorvane-tape", what); }

// Takes decimal digits alone, the whole text: "13x" stops short of the end and is refused, as are
// "", "-1" and "256". v changes only on success.
bool byte_in(std::string_view digits, unsigned char& v) {
  unsigned n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || n > 255) return false;
  v = static_cast<unsigned char>(n);
  return true;
}

tzx_version parse_version(const std::string& text) {
  tzx_version v;
  std::size_t dot = text.find('.');
  std::string_view t = text;
  // The test for npos must come first: npos + 1 wraps to 0, so "1" without a dot would otherwise
  // be read as 1.1. The minor part is a number, not a decimal fraction: "1.2" gives minor 2, not
  // 20. A second dot fails in byte_in().
  if (dot == std::string::npos || !byte_in(t.substr(0, dot), v.major) || !byte_in(t.substr(dot + 1), v.minor))
    bad_option("--tzx-version takes MAJOR.MINOR, each 0 to 255 (1.10, 1.13, 1.20), not \"" + text + "\"");
  return v;
}

}  // namespace

const char* usage() {
  return "quorvane-tape: builds a ZX Spectrum tape from BASIC, screens, code and data\n"
         "\n"
         "usage: quorvane-tape [-o output] [-t 1|2] [-d text] [--title text] [--author text]\n"
         "                     [--year text] [--tzx-version MAJOR.MINOR] PART...\n"
         "       quorvane-tape [-f] -x TAPE DIR\n"
         "\n"
         "Each PART is one block with its header, in tape order:\n"
         "  FILE.bas or basic:FILE[,name=N][,autostart=LINE|@label][,labels][,start=N][,step=N]\n"
         "                                     [,variables=FILE][,param1=N][,param2=N]\n"
         "  basic:FILE,raw[,name=N]...         a program's stored bytes as they are (quorvane -r)\n"
         "  code:FILE,at=ADDRESS[,name=N]      bytes for LOAD \"\" CODE\n"
         "  screen:FILE[,name=N]               a 6912-byte screen or a PNG picture, LOAD \"\" SCREEN$\n"
         "  data:FILE,var=a()|a$()[,name=N]    an array for LOAD \"\" DATA, from a file of values\n"
         "  headerless:FILE[,flag=N][,checksum=N]  a block without header (flag 255 unless given)\n"
         "  tzx:FILE                           a TZX block as it stands, its ID and its body\n"
         "and any part takes pause=MS, the pause after it on a TZX tape; a part with a\n"
         "header also header-pause=MS, and code, screens and arrays param2=N (32768),\n"
         "arrays param1-low=N (0), the header's unused bytes.  In a part, \\{N} is the\n"
         "byte N, and a backslash before any other character is that character.\n"
         "\n"
         "        -o, --output       the output file (default: the first part's name, .tzx).\n"
         "        -t, --form         fix the form: 1 TAP, 2 TZX (default: TAP for a name ending\n"
         "                           in .tap, else TZX).\n"
         "        -d, --description  a text description block (TZX).\n"
         "        --title, --author, --year   an archive info block (TZX).\n"
         "        --tzx-version MAJOR.MINOR   the version a TZX tape gives (1.13).\n"
         "        -x, --extract      take TAPE apart into files in DIR, with DIR/rebuild.sh that\n"
         "                           builds it again; DIR must be empty or new.\n"
         "        -f, --force        let -x write into a DIR that holds files.\n"
         "        -h, --help         give this usage help.\n"
         "        --version          print the version.\n"
         "\"--\" ends the options: every word after it is a PART.\n"
         "Exit status: 0 done (warnings may have been printed), 1 a part is at fault,\n"
         "2 nothing tried: usage, a file that cannot be read or written.\n";
}

// The long name is the key that take() compares, so a new entry needs a branch there, or it is
// accepted and does nothing. The count stands in the header's declaration too.
const io::option option_table[9] = {
    {'o', "output", true},    {'t', "form", true},          {'d', "description", true},
    {0, "title", true},       {0, "author", true},          {0, "year", true},
    {0, "tzx-version", true}, {'x', "extract", true, true},  // -x TAPE DIR
    {'f', "force", false},
};

namespace {

// One option with its arguments into the options.
void take(const io::scanned& s, options& o) {
  std::string_view name = s.opt->name;
  std::string value(s.argument);
  // Each option overwrites what an earlier one of the same name stored, so the last one given
  // counts.
  if (name == "output") {
    o.output = value;
  } else if (name == "form") {
    if (value != "1" && value != "2") bad_option("-t takes 1 (TAP) or 2 (TZX), not \"" + value + "\"");
    o.fixed_form = value == "1" ? output_form::tap : output_form::tzx;
  } else if (name == "description") {
    o.description = value;
  } else if (name == "title") {
    o.title = value;
  } else if (name == "author") {
    o.author = value;
  } else if (name == "year") {
    o.year = value;
  } else if (name == "tzx-version") {
    o.tzx = parse_version(value);
    // Noted apart because the default is a valid version too: an explicit 1.13 could not be told
    // from none given.
    o.tzx_given = true;
  } else if (name == "extract") {
    o.extract = true;
    o.tape = value;
    o.dir = s.second;
  } else if (name == "force") {
    o.force = true;
  }
}

// What the options ask together that they cannot do.
void check_together(const options& o) {
  if (o.extract && (!o.parts.empty() || !o.output.empty()))
    bad_option("-x TAPE DIR takes apart one tape and builds none: no parts and no -o");
  if (o.force && !o.extract) bad_option("-f lets -x write into a directory that holds files; it builds no tape");
  // From here on, options that build a tape have at least one part, which output_name() relies on.
  if (!o.extract && o.parts.empty()) throw io::cannot_try(usage());
  // The optionals are tested for presence, not content, so even an empty -d text is refused for
  // TAP.
  if (output_form_of(o) == output_form::tap && (o.description || o.title || o.author || o.year))
    bad_option("-d, --title, --author and --year are blocks of a TZX tape; a TAP file holds none of them");
  if (output_form_of(o) == output_form::tap && o.tzx_given)
    bad_option("--tzx-version is for a TZX tape; a TAP file has no version");
}

}  // namespace

options parse_options(io::program_args args) {
  options o;
  io::option_scanner scan("quorvane-tape", args, option_table);
  for (io::scanned s; scan.next(s);) {
    if (s.opt)
      take(s, o);
    else
      o.parts.push_back(parse_part(std::string(s.argument)));
  }
  // Has to wait for the last word: in "-d text -o x.tap" the conflict shows only once the output
  // name is known.
  check_together(o);
  return o;
}

options parse_options(const std::vector<std::string>& words) {
  // The scanner expects the program's name in args[0], so one is put in front. The views point
  // into words, which outlives the call.
  std::vector<std::string_view> args{"quorvane-tape"};
  args.insert(args.end(), words.begin(), words.end());
  return parse_options(io::program_args(args));
}

std::string format_version(const tzx_version& v) {
  // Padding keeps minor 5 as "1.05", which parse_version() reads back as 5.
  return std::to_string(v.major) + "." + (v.minor < 10 ? "0" : "") + std::to_string(v.minor);
}

std::string output_name(const options& o) {
  if (!o.output.empty()) return o.output;
  std::string ext = o.fixed_form == output_form::tap ? ".tap" : ".tzx";
  // Needs a part when there is no -o, so it must not be asked under -x. "dir/game.bas" gives
  // "game.tzx".
  return default_name(o.parts.front().file) + ext;
}

// Only a name from -o can make this true, as a derived name ends in .tap or .tzx.
bool writes_sound(const options& o) { return ends_in(output_name(o), ".wav"); }

output_form output_form_of(const options& o) {
  // -t wins over the name: "-t 2 -o x.tap" is TZX. No part is looked at, so check_together() can
  // ask this under -x as well.
  if (o.fixed_form) return *o.fixed_form;
  return !o.output.empty() && ends_in(o.output, ".tap") ? output_form::tap : output_form::tzx;
}

}  // namespace quorvane::tapebuilder
