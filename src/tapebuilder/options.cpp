#include "tapebuilder/options.h"

#include <cstring>
#include <filesystem>

#include "tapebuilder/failure.h"

namespace quorvane::tapebuilder {
namespace {

bool ends_in_tap(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(c | 0x20);
  return end == ".tap";
}

[[noreturn]] void bad_option(const std::string& what) { fail("quorvane-tape: " + what); }

}  // namespace

const char* usage() {
  return "quorvane-tape: builds a ZX Spectrum tape from BASIC, screens, code and data\n"
         "\n"
         "usage: quorvane-tape [-o output] [-t 1|2] [-d text] [--title text] [--author text]\n"
         "                     [--year text] PART...\n"
         "       quorvane-tape -x TAPE DIR\n"
         "\n"
         "Each PART is one block with its header, in tape order:\n"
         "  FILE.bas or basic:FILE[,name=N][,autostart=LINE|@label][,labels][,start=N][,step=N]\n"
         "  code:FILE,at=ADDRESS[,name=N]      bytes for LOAD \"\" CODE\n"
         "  screen:FILE[,name=N]               a 6912-byte screen or a PNG picture, LOAD \"\" SCREEN$\n"
         "  data:FILE,var=a()|a$()[,name=N]    an array for LOAD \"\" DATA, from a file of values\n"
         "  headerless:FILE[,flag=N]           a block without header (flag 255 unless given)\n"
         "and any part takes pause=MS, the pause after it on a TZX tape.\n"
         "\n"
         "        -o      the output file (default: the first part's name, .tzx).\n"
         "        -t      fix the form: 1 TAP, 2 TZX (default: TAP for a name ending\n"
         "                in .tap, else TZX).\n"
         "        -d      a text description block (TZX).\n"
         "        --title, --author, --year   an archive info block (TZX).\n"
         "        -x      take TAPE apart into files in DIR, with DIR/rebuild.sh that\n"
         "                builds it again.\n"
         "        -h      give this usage help (also --help).\n"
         "        --version  print the version.\n";
}

options parse_options(io::program_args args) {
  options o;
  bool parts_only = false;
  for (std::size_t k = 1; k < args.size(); ++k) {
    std::string w(args[k]);
    if (parts_only || w.size() < 2 || w[0] != '-') {
      o.parts.push_back(parse_part(w));
      continue;
    }
    if (w == "--") {
      parts_only = true;
      continue;
    }
    if (w == "-h" || w == "--help" || w == "--version") {
      (w == "--version" ? o.version : o.help) = true;
      return o;
    }
    auto argument = [&]() -> std::string {
      if (k + 1 == args.size()) bad_option("option " + w + " takes an argument");
      return std::string(args[++k]);
    };
    if (w == "-o") {
      o.output = argument();
    } else if (w == "-t") {
      std::string t = argument();
      if (t != "1" && t != "2") bad_option("-t takes 1 (TAP) or 2 (TZX), not \"" + t + "\"");
      o.fixed_form = t == "1" ? output_form::tap : output_form::tzx;
    } else if (w == "-d") {
      o.description = argument();
    } else if (w == "--title") {
      o.title = argument();
    } else if (w == "--author") {
      o.author = argument();
    } else if (w == "--year") {
      o.year = argument();
    } else if (w == "-x") {
      o.extract = true;
      o.tape = argument();
      o.dir = argument();
    } else {
      bad_option("unknown option " + w + " (quorvane-tape -h shows the usage)");
    }
  }
  if (o.extract && (!o.parts.empty() || !o.output.empty()))
    bad_option("-x TAPE DIR takes apart one tape and builds none: no parts and no -o");
  if (!o.extract && o.parts.empty()) throw fatal_error(usage());
  if (output_form_of(o) == output_form::tap && (o.description || o.title || o.author || o.year))
    bad_option("-d, --title, --author and --year are blocks of a TZX tape; a TAP file holds none of them");
  return o;
}

std::string output_name(const options& o) {
  if (!o.output.empty()) return o.output;
  std::string ext = o.fixed_form == output_form::tap ? ".tap" : ".tzx";
  return default_name(o.parts.front().file) + ext;
}

output_form output_form_of(const options& o) {
  if (o.fixed_form) return *o.fixed_form;
  return !o.output.empty() && ends_in_tap(o.output) ? output_form::tap : output_form::tzx;
}

}  // namespace quorvane::tapebuilder
