/*
 * Turns the command line into an options value and then, once the listing's text is at hand, into
 * the request the renumbering works from. parse_options scans the words one at a time, checks each
 * number as it comes and tests the combinations only at the end, so options may stand in any
 * order. request_for runs later and relies on those checks, above all when it dereferences the
 * three line numbers of a move. Numbers not given stay empty until request_for fills them from the
 * listing's settings or from defaults.
 */
#include "renumber/options.h"

#include <array>
#include <charconv>
#include <vector>

#include "core/diag.h"
#include "io/messages.h"

namespace quorvane::renumber {

const char usage[] =
    "usage: quorvane-renumber [-s start] [-i step] [-f first] [-t last] [-o output] [--in-place]\n"
    "                         [--to-labels [--prefix letters] | --to-numbers | --move FROM-TO --to LINE] FILE|-\n"
    "Renumbers a quorvane listing and every constant line number it jumps to;\n"
    "computed jumps are warned about.  Exit status: 0 done (warnings may have been\n"
    "printed), 1 the listing is at fault, 2 nothing tried (usage, a file).\n"
    "  -s, --start start   the first new number (10; with --to-numbers, the listing's own)\n"
    "  -i, --step step     the step between new numbers (10; with --to-numbers, the listing's own)\n"
    "  -f, --first first   renumber the lines from this one (0)\n"
    "  -t, --last last     up to this one (9999)\n"
    "  -o, --output output write the listing there (default: standard output)\n"
    "  --in-place   replace FILE\n"
    "  --to-labels  write a labels-mode listing: jumps refer to named lines\n"
    "  --prefix P   --to-labels: the names are P and the old line number (l)\n"
    "  --to-numbers write a labels-mode listing with its line numbers\n"
    "  --move FROM-TO --to LINE\n"
    "               move lines FROM to TO before line LINE (or where it would be),\n"
    "               numbered between their new neighbours, or from -s in steps of -i\n";

namespace {

constexpr char program[] = "quorvane-renumber";

// A line number's option: what it sets and its range.
struct number_option {
  char letter;
  std::optional<int> options::*field;
  int low;
  const char* what;
  const char* name = nullptr;  // a long option's, which has no letter
};
// A step of 0 is refused by its low of 1; the other three may be 0.
constexpr number_option number_options[] = {
    {'s', &options::start, 0, "the first new number"},
    {'i', &options::step, 1, "the step"},
    {'f', &options::first, 0, "the first line to renumber"},
    {'t', &options::last, 0, "the last line to renumber"},
};
// No field: set_move stores both ends itself, and line_number uses only the low and the wording.
constexpr number_option move_range{0, nullptr, 0, "the lines to move, FROM-TO", "--move"};
constexpr number_option move_to{0, &options::move_to, 0, "the line to move the lines before", "--to"};

// The whole word must be a decimal number from n.low to 9999. `10x' stops from_chars before the
// end, an empty word or an overflow sets error, and `-1' is parsed but falls below the low.
int line_number(std::string_view word, const number_option& n) {
  int value = -1;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  std::string name = n.name ? n.name : std::string("-") + n.letter;
  if (error != std::errc() || end != word.data() + word.size() || value < n.low || value > 9999)
    fatal("quorvane-renumber: %s takes %s, %d to 9999, not `%.*s'\n", name.c_str(), n.what, n.low, int(word.size()),
          word.data());
  return value;
}

// mode::renumber stands for no mode chosen yet. --move tolerates no other mode before or after it,
// nor a second --move, while --to-labels or --to-numbers given twice passes.
void set_mode(options& o, mode m) {
  if (o.how == mode::move || (m == mode::move && o.how != mode::renumber))
    fatal("quorvane-renumber: --move, --to-labels and --to-numbers exclude each other\n");
  if (o.how != mode::renumber && o.how != m)
    fatal("quorvane-renumber: --to-labels and --to-numbers exclude each other\n");
  o.how = m;
}

// --move FROM-TO, or one line alone.
void set_move(options& o, std::string_view range) {
  set_mode(o, mode::move);
  std::size_t dash = range.find('-');
  // `100-200' gives 100 and 200; `100' has no dash, so substr takes the whole word and both ends
  // are 100. `100-' and `-200' leave an empty half, which line_number refuses.
  o.move_first = line_number(range.substr(0, dash), move_range);
  o.move_last = line_number(dash == std::string_view::npos ? range : range.substr(dash + 1), move_range);
  if (*o.move_first > *o.move_last)
    fatal("quorvane-renumber: --move %d-%d is no range of lines\n", *o.move_first, *o.move_last);
}

void set(options& o, const io::scanned& s) {
  // Options without a letter carry 0, which matches none of these, and go on to the names below.
  for (const number_option& n : number_options)
    if (s.opt->letter == n.letter) {
      o.*n.field = line_number(s.argument, n);
      return;
    }
  std::string_view name = s.opt->name;
  if (name == "output") o.output = std::string(s.argument);
  if (name == "in-place") o.in_place = true;
  if (name == "to-labels") set_mode(o, mode::to_labels);
  if (name == "to-numbers") set_mode(o, mode::to_numbers);
  if (name == "prefix") o.prefix = std::string(s.argument);
  if (name == "move") set_move(o, s.argument);
  if (name == "to") o.move_to = line_number(s.argument, move_to);
}

// Needs the whole command line read: --to may come before --move, and --prefix before --to-labels.
void check_combination(const options& o) {
  if (o.input.empty()) fatal("quorvane-renumber: no listing given\n%s", usage);
  if (o.in_place && o.output) fatal("quorvane-renumber: --in-place and -o exclude each other\n");
  if (o.in_place && o.input == "-") fatal("quorvane-renumber: --in-place needs a file, not standard input\n");
  if (o.how != mode::renumber && (o.first || o.last))
    fatal("quorvane-renumber: -f and -t choose lines to renumber; --to-labels and --to-numbers take all\n");
  if (o.how == mode::to_labels && (o.start || o.step))
    fatal("quorvane-renumber: --to-labels keeps the lines' numbers in quorvane -l's -s and -i; it takes no -s or -i\n");
  if (o.prefix && o.how != mode::to_labels) fatal("quorvane-renumber: --prefix names the labels of --to-labels\n");
  if (o.how == mode::move && !o.move_to)
    fatal("quorvane-renumber: --move needs --to, the line to move the lines before\n");
  if (o.move_to && o.how != mode::move) fatal("quorvane-renumber: --to says where --move takes the lines\n");
}

options read_options(io::program_args args) {
  options o;
  io::option_scanner scan(program, args, option_table);
  for (io::scanned s; scan.next(s);) {
    if (s.opt) {
      set(o, s);
      continue;
    }
    if (!o.input.empty())
      fatal("quorvane-renumber: one listing at a time, not `%.*s' as well\n", int(s.argument.size()),
            s.argument.data());
    o.input = std::string(s.argument);
  }
  check_combination(o);
  return o;
}

}  // namespace

// set() compares these names as text and passes over one it does not know, so a new or renamed
// option needs a change there too.
const io::option option_table[11] = {
    {'s', "start", true},  {'i', "step", true},    {'f', "first", true},    {'t', "last", true},
    {'o', "output", true}, {0, "in-place", false}, {0, "to-labels", false}, {0, "to-numbers", false},
    {0, "prefix", true},   {0, "move", true},      {0, "to", true},
};

// Every mistake of the command line is one the job could not be tried with.
options parse_options(io::program_args args) {
  try {
    return read_options(args);
  } catch (const io::cannot_try&) {
    // Passed on unchanged; handlers are tried in order, so this one must stand before the one for
    // fatal_error.
    throw;
  } catch (const fatal_error& e) {
    throw io::cannot_try(e.what());
  }
}

// Runs outside parse_options, so a refusal here is not turned into a cannot_try there.
request request_for(const options& o, std::string_view listing) {
  request r;
  r.how = o.how;
  r.listing = listing_settings(listing);
  if (r.listing.labels && o.how == mode::renumber && (o.start || o.step))
    fatal(
        "quorvane-renumber: a labels-mode listing is numbered by quorvane -l's -s and -i; --to-numbers writes "
        "those numbers\n");
  if (o.how == mode::move) {
    // set_move filled both ends and check_combination insisted on --to, so none of the three is
    // empty.
    r.first = *o.move_first;
    r.last = *o.move_last;
    r.to = *o.move_to;
    // Presence counts, not the value: -s 0 also asks for new numbers.
    r.new_numbers = o.start || o.step;
    r.start = o.start.value_or(r.start);
    r.step = o.step.value_or(1);
    return r;
  }
  if (o.how == mode::to_numbers) {
    // The listing is read as it numbers itself; -s and -i number it anew.
    r.new_numbers = o.start || o.step;
    // A listing that numbers itself from 100 in steps of 10, given -i 5 alone, gets start 100 and
    // step 5.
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
