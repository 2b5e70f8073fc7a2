#include "renumber/options.h"

#include <array>
#include <charconv>
#include <vector>

#include "core/diag.h"

namespace quorvane::renumber {

const char usage[] =
    "usage: quorvane-renumber [-s start] [-i step] [-f first] [-t last] [-o output] [--in-place]\n"
    "                         [--to-labels [--prefix letters] | --to-numbers] FILE|-\n"
    "Renumbers a quorvane listing and every constant line number it jumps to;\n"
    "computed jumps are warned about (exit status 2).\n"
    "  -s start     the first new number (10; with --to-numbers, the listing's own)\n"
    "  -i step      the step between new numbers (10; with --to-numbers, the listing's own)\n"
    "  -f first     renumber the lines from this one (0)\n"
    "  -t last      up to this one (9999)\n"
    "  -o output    write the listing there (default: standard output)\n"
    "  --in-place   replace FILE\n"
    "  --to-labels  write a labels-mode listing: jumps refer to named lines\n"
    "  --prefix P   --to-labels: the names are P and the old line number (l)\n"
    "  --to-numbers write a labels-mode listing with its line numbers\n";

namespace {

// The options that take an argument, the next word or glued on to a letter
// (-s100): what it sets, and a line number's range.
enum class argument_kind { line_number, output, prefix };
struct argument_option {
  std::string_view name;
  argument_kind kind;
  std::optional<int> options::*field = nullptr;  // a line number's
  int low = 0;
  const char* what = "";
};
constexpr argument_option argument_options[] = {
    {"-s", argument_kind::line_number, &options::start, 0, "the first new number"},
    {"-i", argument_kind::line_number, &options::step, 1, "the step"},
    {"-f", argument_kind::line_number, &options::first, 0, "the first line to renumber"},
    {"-t", argument_kind::line_number, &options::last, 0, "the last line to renumber"},
    {"-o", argument_kind::output},
    {"--prefix", argument_kind::prefix},
};

constexpr auto argument_names = [] {
  std::array<std::string_view, std::size(argument_options)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = argument_options[i].name;
  return names;
}();

const argument_option* argument_option_named(std::string_view name) {
  for (const argument_option& a : argument_options)
    if (a.name == name) return &a;
  return nullptr;
}

int line_number(std::string_view word, const argument_option& n) {
  int value = -1;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < n.low || value > 9999)
    fatal("quorvane-renumber: %.*s takes %s, %d to 9999, not `%.*s'\n", int(n.name.size()), n.name.data(), n.what,
          n.low, int(word.size()), word.data());
  return value;
}

void set_argument(options& o, const argument_option& a, std::string_view argument) {
  switch (a.kind) {
    case argument_kind::line_number:
      o.*a.field = line_number(argument, a);
      break;
    case argument_kind::output:
      o.output = std::string(argument);
      break;
    case argument_kind::prefix:
      o.prefix = std::string(argument);
      break;
  }
}

void set_mode(options& o, mode m) {
  if (o.how != mode::renumber && o.how != m)
    fatal("quorvane-renumber: --to-labels and --to-numbers exclude each other\n");
  o.how = m;
}

// A letter option at args[i], its argument glued on (-s100) or the next word.
std::size_t letter_option(io::program_args args, std::size_t i, options& o) {
  std::string_view word = args[i];
  char letter = word[1];
  const argument_option* a = argument_option_named(word.substr(0, 2));
  if (!a) fatal("quorvane-renumber: unknown option -%c\n%s", letter, usage);
  std::string_view argument = word.substr(2);
  if (argument.empty()) {
    if (i + 1 >= args.size()) fatal("quorvane-renumber: -%c needs an argument\n", letter);
    argument = args[++i];
  }
  set_argument(o, *a, argument);
  return i;
}

void check_combination(const options& o) {
  if (o.input.empty()) fatal("quorvane-renumber: no listing given\n%s", usage);
  if (o.in_place && o.output) fatal("quorvane-renumber: --in-place and -o exclude each other\n");
  if (o.in_place && o.input == "-") fatal("quorvane-renumber: --in-place needs a file, not standard input\n");
  if (o.how != mode::renumber && (o.first || o.last))
    fatal("quorvane-renumber: -f and -t choose lines to renumber; --to-labels and --to-numbers take all\n");
  if (o.how == mode::to_labels && (o.start || o.step))
    fatal("quorvane-renumber: --to-labels keeps the lines' numbers in quorvane -l's -s and -i; it takes no -s or -i\n");
  if (o.prefix && o.how != mode::to_labels) fatal("quorvane-renumber: --prefix names the labels of --to-labels\n");
}

}  // namespace

const std::span<const std::string_view> options_with_argument = argument_names;

options parse_options(io::program_args args) {
  options o;
  bool only_files = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (only_files || a == "-" || !a.starts_with('-')) {
      if (!o.input.empty())
        fatal("quorvane-renumber: one listing at a time, not `%.*s' as well\n", int(a.size()), a.data());
      o.input = std::string(a);
    } else if (a == "--") {
      only_files = true;
    } else if (a == "--in-place") {
      o.in_place = true;
    } else if (a == "--to-labels") {
      set_mode(o, mode::to_labels);
    } else if (a == "--to-numbers") {
      set_mode(o, mode::to_numbers);
    } else if (a == "--prefix") {
      if (i + 1 >= args.size()) fatal("quorvane-renumber: --prefix needs an argument\n");
      set_argument(o, *argument_option_named(a), args[++i]);
    } else if (a.size() >= 2 && a[1] != '-') {
      i = letter_option(args, i, o);
    } else {
      fatal("quorvane-renumber: unknown option %s\n%s", std::string(a).c_str(), usage);
    }
  }
  check_combination(o);
  return o;
}

request request_for(const options& o, std::string_view listing) {
  request r;
  r.how = o.how;
  r.listing = listing_settings(listing);
  if (r.listing.labels && o.how == mode::renumber && (o.start || o.step))
    fatal(
        "quorvane-renumber: a labels-mode listing is numbered by quorvane -l's -s and -i; --to-numbers writes "
        "those numbers\n");
  if (o.how == mode::to_numbers) {
    // The listing is read as it numbers itself; -s and -i number it anew.
    r.new_numbers = o.start || o.step;
    r.start = o.start.value_or(r.listing.label_start);
    r.step = o.step.value_or(r.listing.label_step);
  } else {
    r.start = o.start.value_or(r.start);
    r.step = o.step.value_or(r.step);
  }
  r.first = o.first.value_or(r.first);
  r.last = o.last.value_or(r.last);
  if (o.prefix) r.label_prefix = *o.prefix;
  return r;
}

}  // namespace quorvane::renumber
