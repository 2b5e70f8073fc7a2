// The command line that builds a tape taken apart, and the script that
// runs it: each word quoted for the shell, the parts one a line.
#include <filesystem>

#include "listing/options_line.h"
#include "tapebuilder/extract.h"

namespace quorvane::tapebuilder {

part_word in_directory(part_word p, const std::string& dir) {
  p.file = (std::filesystem::path(dir) / p.file).string();
  for (setting& s : p.settings)  // the settings that name a file of their own
    if (s.key == "variables" && s.value) s.value = (std::filesystem::path(dir) / *s.value).string();
  return p;
}

options in_directory(options o, const std::string& dir) {
  for (part_word& p : o.parts) p = in_directory(std::move(p), dir);
  return o;
}

std::vector<std::string> rebuild_words(const options& o, const std::string& tape_file) {
  std::vector<std::string> words{"-o", std::filesystem::path(tape_file).filename().string(), "-t",
                                 o.fixed_form == output_form::tap ? "1" : "2"};
  auto option = [&](const char* name, const std::optional<std::string>& v) {
    if (v) words.insert(words.end(), {name, *v});
  };
  if (o.tzx_given) option("--tzx-version", format_version(o.tzx));
  option("-d", o.description);
  option("--title", o.title);
  option("--author", o.author);
  option("--year", o.year);
  words.push_back("--");
  for (const part_word& p : o.parts) words.push_back(format_part(p));
  return words;
}

// The script: the -o and -t options behind the program, then every other
// option with its argument and every part on a line of its own.
std::string rebuild_script(const std::vector<std::string>& words, const std::string& tape_file) {
  std::string shown = std::filesystem::path(tape_file).filename().string();
  for (char& c : shown)  // in the comment, where a line end would end it
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  std::string script =
      "#!/bin/sh\n"
      "# Builds " +
      shown +
      " again from the files beside this script, which\n"
      "# quorvane-tape -x took out of it; the tape lands here too.\n"
      "tape=${QUORVANE_TAPE:-quorvane-tape}\n"
      "case $tape in /*) ;; */*) tape=$PWD/$tape ;; esac\n"
      "cd \"$(dirname \"$0\")\" || exit 1\n"
      "exec \"$tape\"";
  bool parts = false;
  for (std::size_t k = 0; k < words.size(); ++k) {
    parts = parts || words[k] == "--";
    bool new_line = k >= 4 && (parts || k % 2 == 0);
    script += (new_line ? " \\\n  " : " ") + listing::shell_word(words[k]).value_or("''");
  }
  return script + "\n";
}

}  // namespace quorvane::tapebuilder
