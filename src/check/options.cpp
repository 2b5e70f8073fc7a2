#include "check/options.h"

#include <charconv>

#include "core/settings_limits.h"

namespace quorvane::check {

static int number_argument(const std::string& option, const std::string& value) {
  int n = 0;
  auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (err != std::errc() || end != value.data() + value.size() || value.empty())
    throw usage_error{"option " + option + " needs a number, not \"" + value + "\""};
  return n;
}

check_options parse_options(io::program_args args) {
  check_options o;
  bool options_end = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string a(args[i]);
    if (options_end || a == "-" || a.size() < 2 || a[0] != '-') {
      o.files.push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    if (a == "-h" || a == "--help" || a == "--version") {
      (a == "--version" ? o.version : o.help) = true;
      return o;
    }
    char letter = a[1];
    if (letter == 'l' && a.size() == 2) {
      o.how.labels = o.given.labels = true;
      continue;
    }
    if (letter != 'm' && letter != 's' && letter != 'i' && letter != 'W') throw usage_error{"unknown option " + a};
    std::string option = a.substr(0, 2), value;
    if (a.size() > 2) {
      value = a.substr(2);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      throw usage_error{"option " + option + " needs a value"};
    }
    if (letter == 'W') {
      if (value != "jumps" && value != "all") throw usage_error{"-W takes jumps or all, not \"" + value + "\""};
      o.how.warn_jumps = true;
      continue;
    }
    int n = number_argument(option, value);
    if (letter == 'm') {
      if (n != 48 && n != 128) throw usage_error{"-m takes 48 or 128"};
      o.how.basic = n == 128 ? machine::zx128 : machine::zx48;
      o.given.machine = n;
    } else if (letter == 's') {
      if (!label_start_in_range(n)) throw usage_error{"-s: the first line must be in the range 0 to 9999"};
      o.how.label_start = n;
      o.given.label_start = n;
    } else {
      if (!label_step_in_range(n)) throw usage_error{"-i: the step must be in the range 1 to 1000"};
      o.how.label_step = n;
      o.given.label_step = n;
    }
  }
  if (o.files.empty()) throw usage_error{"no input file"};
  return o;
}

}  // namespace quorvane::check
