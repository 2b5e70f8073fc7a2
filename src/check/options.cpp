/*
 * Turns the command line into check settings and a list of files. The scanner yields one option or
 * plain argument at a time; set() stores each option in o.how and, for -l, -m, -s and -i, also in
 * o.given, which records what was typed so that it can win over a listing's options line. A bad
 * value ends the parse with a usage_error.
 */
#include "check/options.h"

#include <charconv>

#include "core/settings_limits.h"
#include "io/messages.h"
#include "syntax/warning_switches.h"

namespace quorvane::check {

// from_chars must consume the whole value, so "12x", "" and a number too big for an int are
// refused. A leading minus passes here and is left to the callers' range checks.
static int number_argument(const std::string& option, const std::string& value) {
  int n = 0;
  auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (err != std::errc() || end != value.data() + value.size() || value.empty())
    throw usage_error{"option " + option + " needs a number, not \"" + value + "\""};
  return n;
}

namespace {

// -W NAME turns a warning on, -W no-NAME off, -W all every one on.
void warning_switch_given(check_settings& how, std::string_view value) {
  if (value == "all") return all_warnings_on(how);
  // "no-jumps" makes on false and looks up "jumps", the text behind the three characters of the
  // prefix.
  bool on = !value.starts_with("no-");
  if (const warning_switch* w = warning_named(on ? value : value.substr(3))) {
    // flag is a pointer to a member of check_settings, so a switch found in the table needs no
    // case of its own.
    how.*w->flag = on;
    return;
  }
  std::string names;
  for (const warning_switch& w : warning_switches()) names += std::string(w.name) + ", ";
  throw usage_error{"-W takes " + names + "all, or no- and a name, not \"" + std::string(value) + "\""};
}

void set(check_options& o, const io::scanned& s) {
  std::string value(s.argument);
  switch (s.opt->letter) {
    case 'l':
      o.how.labels = o.given.labels = true;
      return;
    case 'W':
      warning_switch_given(o.how, value);
      return;
    case 'm': {
      int n = number_argument("-m", value);
      if (n != 48 && n != 128) throw usage_error{"-m takes 48 or 128"};
      o.how.basic = n == 128 ? machine::zx128 : machine::zx48;
      o.given.machine = n;
      return;
    }
    case 's': {
      int n = number_argument("-s", value);
      if (!label_start_in_range(n)) throw usage_error{"-s: the first line must be in the range 0 to 9999"};
      o.how.label_start = n;
      o.given.label_start = n;
      return;
    }
    case 'i': {
      int n = number_argument("-i", value);
      if (!label_step_in_range(n)) throw usage_error{"-i: the step must be in the range 1 to 1000"};
      o.how.label_step = n;
      o.given.label_step = n;
      return;
    }
  }
}

}  // namespace

const io::option option_table[5] = {
    {'l', "labels", false}, {'m', "machine", true}, {'s', "start", true}, {'i', "step", true}, {'W', "warn", true},
};

check_options parse_options(io::program_args args) {
  check_options o;
  io::option_scanner scan("quorvane-check", args, option_table);
  try {
    for (io::scanned s; scan.next(s);) {
      if (s.opt)
        set(o, s);
      else
        o.files.emplace_back(s.argument);
    }
  } catch (const io::cannot_try& e) {
    // The run says it again, with the usage.
    throw usage_error{e.text};
  }
  // Standard input is no default: it has to be named as "-".
  if (o.files.empty()) throw usage_error{"no input file"};
  return o;
}

}  // namespace quorvane::check
