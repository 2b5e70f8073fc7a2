/*
 * Turns a launch request into something that can be run, in two steps. read_launch checks the JSON
 * and fills a launch_config without opening a file; load then reads the ROM and the program
 * through program_io, sets how the machine is to run and makes the tape bytes. What is wrong with
 * the request goes through refuse and leaves as a request_error, and the fatal_error caught from
 * the layers below is turned into one too.
 */
#include "dap/launch.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/diag.h"
#include "listing/options_line.h"
#include "spectrum/program_file.h"
#include "spectrum/tape_deck.h"

#ifndef QUORVANE_DEFAULT_ROM
#define QUORVANE_DEFAULT_ROM "/usr/share/spectrum-roms/opense.rom"
#endif

namespace quorvane::dap {

namespace {

// Only newlines at the end go: "a\nb\n\n" becomes "a\nb".
std::string text_of(const std::string& message) {
  std::string t = message;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  return t;
}

[[noreturn]] void refuse(const std::string& why) { throw request_error{text_of(why)}; }

// A missing member and a null both give "", so the caller treats them just as an empty string; a
// value of another type is refused.
std::string string_argument(const json& a, const char* name) {
  auto v = a.find(name);
  if (v == a.end() || v->is_null()) return {};
  if (!v->is_string()) refuse(std::string("launch: ") + name + " is a string");
  return v->get<std::string>();
}

long number_argument(const std::string& option, const std::string& word, long low, long high) {
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old error would make a good number
  // look bad.
  errno = 0;
  long v = std::strtol(word.c_str(), &end, 10);
  // An empty word needs its own test, because strtol then leaves end at the terminator and returns
  // 0. *end catches trailing text such as "10x".
  if (word.empty() || *end || errno || v < low || v > high)
    refuse("launch: " + option + " wants a number from " + std::to_string(low) + " to " + std::to_string(high) +
           ", not '" + word + "'");
  return v;
}

// The listing's options as quorvane takes them: -l, -s LINE, -i STEP, -a
// LINE or -a @LABEL; laid over the listing's own options line.
listing::listing_options read_args(const std::vector<std::string>& args) {
  listing::listing_options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-l") {
      o.labels = true;
      continue;
    }
    if (a != "-s" && a != "-i" && a != "-a") refuse("launch: args: unknown option '" + a + "'");
    if (i + 1 == args.size()) refuse("launch: args: " + a + " wants an argument");
    // Steps past the option's value so that the loop does not read it as an option: with -s 100
    // -l, i goes from 0 to 1 here and the loop goes on at 2.
    const std::string& v = args[++i];
    if (a == "-s") {
      o.label_start = static_cast<int>(number_argument(a, v, 0, 9999));
    } else if (a == "-i") {
      o.label_step = static_cast<int>(number_argument(a, v, 1, 1000));
    } else if (v.starts_with("@")) {
      // The '@' picks the label form and is not kept: "@loop" is stored as "loop".
      o.autostart_label = v.substr(1);
    } else {
      o.autostart = static_cast<int>(number_argument(a, v, 0, 9999));
    }
  }
  return o;
}

std::vector<unsigned char> read_file(const std::string& what, const std::string& name, io::program_io& io) {
  try {
    return io.read(name);
  } catch (const fatal_error& e) {
    refuse(what + std::string(e.what()));
  }
}

}  // namespace

launch_config read_launch(const json& arguments) {
  if (!arguments.is_object()) refuse("launch: the arguments are an object");
  launch_config c;
  c.program = string_argument(arguments, "program");
  if (c.program.empty())
    refuse("launch: no program to debug: name a listing, a tape or a program image in \"program\"");
  // An empty rom leaves c.rom unset, so load goes on to its other choices.
  if (std::string rom = string_argument(arguments, "rom"); !rom.empty()) c.rom = rom;
  c.keys = string_argument(arguments, "keys");
  if (auto s = arguments.find("stopOnEntry"); s != arguments.end() && !s->is_null()) {
    if (!s->is_boolean()) refuse("launch: stopOnEntry is true or false");
    c.stop_on_entry = s->get<bool>();
  }
  if (auto a = arguments.find("args"); a != arguments.end() && !a->is_null()) {
    if (!a->is_array()) refuse("launch: args is a list of the listing's options");
    for (const json& w : *a) {
      if (!w.is_string()) refuse("launch: args is a list of the listing's options");
      c.args.push_back(w.get<std::string>());
    }
  }
  return c;
}

loaded_program load(const launch_config& c, io::program_io& io) {
  loaded_program p;
  if (c.rom) {
    // A QUORVANE_ROM that is set but empty counts as not set.
    p.rom_name = *c.rom;
  } else if (const char* env = std::getenv("QUORVANE_ROM"); env && *env) {
    p.rom_name = env;
  } else {
    p.rom_name = QUORVANE_DEFAULT_ROM;
  }
  p.rom = read_file("ROM ", p.rom_name, io);
  if (p.rom.size() != 16384)
    refuse("ROM " + p.rom_name + ": " + std::to_string(p.rom.size()) + " bytes, not the 16384 of a 16K ROM image");
  try {
    p.how.keys = spectrum::parse_keys(c.keys);
  } catch (const fatal_error& e) {
    refuse(std::string("launch: keys: ") + e.what());
  }
  // A debugged program runs until it reports; a wait for a key is only a
  // pause in which keys can be typed.
  p.how.until = spectrum::run_settings::until_t::report;
  p.how.frames = ULONG_MAX;

  // The options are read before the program file, so a bad option is refused without opening it.
  listing::listing_options given = read_args(c.args);
  std::vector<unsigned char> file = read_file("", c.program, io);
  // Warnings are gathered for the caller and do not stop the load.
  warning_sink warn = [&](const message& w) { p.warnings.push_back(text_of(w.text)); };
  try {
    // The places of the statements, from the very conversion the tape is made of.
    p.tape = spectrum::tape_of(std::move(file), c.program, given, warn, [&](const line_report& r) {
               p.places.add(r);
             }).bytes;
  } catch (const fatal_error& e) {
    refuse(e.what());
  }
  return p;
}

}  // namespace quorvane::dap
