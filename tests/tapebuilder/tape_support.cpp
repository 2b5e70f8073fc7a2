/*
 * Writes tape bytes by hand for the tests, runs the tape builder in process or as the executable,
 * and finds the listings and tapes to try it on. The byte writers nest: a header's fields become a
 * payload, block puts the flag and checksum round it, and tap or tzx_block puts the length in
 * front. Both in-process paths end in build_tape, but build turns a fatal_error into text while
 * take_apart lets it through to the test. The file lists are sorted, because directory iteration
 * has no fixed order.
 */
#include "tape_support.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tapebuilder/build.h"
#include "tapebuilder/extract.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/options.h"

namespace tapetest {

std::string word(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }

std::string block(unsigned char flag, const std::string& payload) {
  // The sum starts from the flag, so flag FF with payload 01 02 ends in FC, and the XOR over a
  // whole block is zero.
  unsigned char sum = flag;
  for (char c : payload) sum ^= static_cast<unsigned char>(c);
  return std::string(1, static_cast<char>(flag)) + payload + std::string(1, static_cast<char>(sum));
}

std::string header(unsigned char type, const std::string& name, unsigned length, unsigned p1, unsigned p2) {
  std::string padded = name;
  // Also cuts a longer name to 10 characters, which keeps the header at 17 bytes.
  padded.resize(10, ' ');
  return std::string(1, static_cast<char>(type)) + padded + word(length) + word(p1) + word(p2);
}

std::string tap(const std::vector<std::string>& blocks) {
  std::string out;
  for (const std::string& b : blocks) out += word(static_cast<unsigned>(b.size())) + b;
  return out;
}

std::string tzx_block(const std::string& b, unsigned pause) {
  std::string out(1, '\x10');
  return out.append(word(pause)).append(word(static_cast<unsigned>(b.size()))).append(b);
}

std::string tzx_start() { return std::string("ZXTape!\x1A\x01\x0D", 10); }

built build(const std::vector<std::string>& args) {
  std::vector<std::string> words{"quorvane-tape"};
  words.insert(words.end(), args.begin(), args.end());
  // These views point into words, so words must be complete before they are taken and stay
  // unchanged while they are used.
  std::vector<std::string_view> argv(words.begin(), words.end());
  built b;
  try {
    auto o = quorvane::tapebuilder::parse_options(argv);
    auto bytes = quorvane::tapebuilder::build_tape(o, [&](const quorvane::message& m) { b.messages += printed(m); });
    b.bytes.assign(bytes.begin(), bytes.end());
    b.ok = true;
  } catch (const quorvane::fatal_error& f) {
    // Warnings given before the failure stay in front of its text; ok remains false and bytes
    // empty.
    b.messages += f.what();
  }
  return b;
}

test::result run_tape(const std::vector<std::string>& args) { return test::run_program(QUORVANE_TAPE_BIN, args); }

std::string fixture(const std::string& name) { return std::string(FIXTURES) + "/" + name; }

taken_apart take_apart(const std::string& tape_file, const std::filesystem::path& dir) {
  taken_apart t;
  t.x = quorvane::tapebuilder::extract_tape(tape_file, dir.string(), true,
                                            [&](const quorvane::message& m) { t.warnings += printed(m); });
  auto bytes = quorvane::tapebuilder::build_tape(
      quorvane::tapebuilder::in_directory(quorvane::tapebuilder::parse_options(t.x.words), dir.string()), {});
  t.rebuilt.assign(bytes.begin(), bytes.end());
  return t;
}

std::vector<std::string> listing_files() {
  std::vector<std::string> files;
  std::string root = QUORVANE_SOURCE_DIR;
  for (const char* dir : {"/examples", "/tests/emu/programs", "/tests/readers/listings", "/tests/fuzz/listings"})
    for (const auto& e : std::filesystem::directory_iterator(root + dir))
      if (e.path().extension() == ".bas") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> options_for(const std::string& listing) {
  std::filesystem::path p(listing);
  // For examples/x.bas this is tests/emu/examples/x.expect under the same root. When it exists,
  // options are read from it and not from the listing.
  std::filesystem::path expect = p.parent_path().parent_path() / "tests/emu/examples" / (p.stem().string() + ".expect");
  std::ifstream in(std::filesystem::exists(expect) ? expect : p);
  std::vector<std::string> options;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# quorvane: ", 0) == 0) {
      std::istringstream words(line.substr(12));
      for (std::string w; words >> w;) options.push_back(w);
    }
    // Adds -l only while no option has been found, so a "# quorvane:" line further up takes
    // precedence.
    if (line.find("labels mode") != std::string::npos && options.empty()) options.push_back("-l");
  }
  return options;
}

std::vector<std::string> tape_files() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(QUORVANE_SOURCE_DIR) + "/tests"))
    if (e.path().extension() == ".tap" || e.path().extension() == ".tzx") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tapetest
