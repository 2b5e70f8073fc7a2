#include "dap/launch.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/diag.h"
#include "renumbering/options_line.h"
#include "renumbering/renumber.h"
#include "renumbering/source_text.h"
#include "spectrum/program_file.h"
#include "spectrum/tape_deck.h"

#ifndef QUORVANE_DEFAULT_ROM
#define QUORVANE_DEFAULT_ROM "/usr/share/spectrum-roms/opense.rom"
#endif

namespace quorvane::dap {

namespace {

std::string text_of(const std::string& message) {
  std::string t = message;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  return t;
}

[[noreturn]] void refuse(const std::string& why) { throw request_error{text_of(why)}; }

std::string string_argument(const json& a, const char* name) {
  auto v = a.find(name);
  if (v == a.end() || v->is_null()) return {};
  if (!v->is_string()) refuse(std::string("launch: ") + name + " is a string");
  return v->get<std::string>();
}

long number_argument(const std::string& option, const std::string& word, long low, long high) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end || errno || v < low || v > high)
    refuse("launch: " + option + " wants a number from " + std::to_string(low) + " to " + std::to_string(high) +
           ", not '" + word + "'");
  return v;
}

// The listing's options as quorvane takes them: -l, -s LINE, -i STEP, -a
// LINE or -a @LABEL.
struct listing_settings {
  settings how;
  bool autostart_given = false;
};

// What the listing's own options line says (# quorvane -l -s 100 -a @start),
// for a listing the launch gives no options.
listing_settings from_options_line(std::string_view text) {
  listing_settings s;
  s.how = renumber::listing_settings(text);
  renumber::source_text source(text);
  std::optional<renumber::options_line> o = renumber::find_options_line(source);
  if (!o) return s;
  if (std::optional<std::string_view> a = o->argument(text, "-a")) {
    s.autostart_given = true;
    std::string word = renumber::unquoted(*a);
    if (word.starts_with("@"))
      s.how.autostart_label = word.substr(1);
    else if (std::optional<int> n = o->line_number(text, "-a"))
      s.how.autostart = *n;
  }
  return s;
}

// The launch's args over the options line.
listing_settings read_args(const std::vector<std::string>& args, listing_settings s) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-l") {
      s.how.labels = true;
      continue;
    }
    if (a != "-s" && a != "-i" && a != "-a") refuse("launch: args: unknown option '" + a + "'");
    if (i + 1 == args.size()) refuse("launch: args: " + a + " wants an argument");
    const std::string& v = args[++i];
    if (a == "-s") {
      s.how.label_start = static_cast<int>(number_argument(a, v, 0, 9999));
    } else if (a == "-i") {
      s.how.label_step = static_cast<int>(number_argument(a, v, 1, 1000));
    } else {
      // The launch's -a replaces the options line's, a label or a line.
      s.autostart_given = true;
      s.how.autostart_label.clear();
      s.how.autostart = no_autostart;
      if (v.starts_with("@"))
        s.how.autostart_label = v.substr(1);
      else
        s.how.autostart = static_cast<int>(number_argument(a, v, 0, 9999));
    }
  }
  return s;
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

  std::vector<unsigned char> file = read_file("", c.program, io);
  bool listing = spectrum::tape_type(file, c.program) == 0;
  listing_settings s;
  if (listing) s = from_options_line(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  s = read_args(c.args, s);
  warning_sink warn = [&](const message& w) { p.warnings.push_back(text_of(w.text)); };
  try {
    // The places of the statements, from the same conversion that the tape is made of.
    if (listing) {
      line_observer lines;
      lines.on_line = [&](const line_report& r) { p.places.add(r); };
      settings how = s.how;
      how.form = output_form::raw;
      conversion conv = convert(std::span<const unsigned char>(file), how, {}, lines);
      if (!conv.ok) p.places = {};
    }
    p.tape = spectrum::tape_of(std::move(file), c.program, s.how, s.autostart_given, warn).bytes;
  } catch (const fatal_error& e) {
    refuse(e.what());
  }
  return p;
}

}  // namespace quorvane::dap
