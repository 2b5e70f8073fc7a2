// The options line: what the reader takes from it, what the writer makes
// of options (and that the reader and a POSIX shell read that back), the
// refusals with their places, and the command line's options over it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "listing/options_line.h"
#include "support/process.h"

namespace {

using quorvane::output_form;
using quorvane::listing::listing_options;
using quorvane::listing::options_line_text;
using quorvane::listing::read_options_line;

// The checks are EXPECT because gtest's ASSERT macros return without a value, and this function
// has to return one. A text without an options line is reported and gives empty options, so an
// empty optional is not dereferenced.
listing_options read(std::string_view text) {
  std::optional<quorvane::listing::options_line> o = read_options_line(text);
  EXPECT_TRUE(o) << text;
  if (!o) return {};
  // front() is undefined on an empty vector, but gtest evaluates the message only when the check
  // fails, that is when problems holds an element.
  EXPECT_TRUE(o->problems.empty()) << text << ": " << o->problems.front().text;
  return o->options;
}

listing_options named(std::string name) {
  listing_options o;
  o.name = std::move(name);
  return o;
}

struct reading_case {
  const char* what;
  const char* text;
  listing_options options;
};

listing_options labels(int start, int step) {
  listing_options o;
  o.labels = true, o.label_start = start, o.label_step = step;
  return o;
}

// A lambda builds the rows because their options are set field by field. push_back copies o into
// its row, so o can be used again, but it has to be reset to {} first or it carries over the
// fields of the row before.
const std::vector<reading_case> reading_cases = [] {
  std::vector<reading_case> c;
  c.push_back({"the command alone", "# quorvane\n10 STOP\n", {}});
  c.push_back({"bundled switches and arguments glued on", "# quorvane -ls 100 -i5\n", labels(100, 5)});
  c.push_back({"a CR LF line end", "# quorvane -l -s 100 -i 5\r\nSTOP\r\n", labels(100, 5)});
  listing_options o;
  // -l is taken as the argument of -o and both words go to others, so labels stays unset; -a 20
  // behind them is still read.
  o.others = {"-o", "-l"};
  o.autostart = 20;
  c.push_back({"an argument that looks like an option is the argument", "# quorvane -o -l -a 20\n", o});
  o = {};
  // The expected options hold no label: the 30 of the second -a has to displace the @start of the
  // first, not just join it.
  o.autostart = 30;
  c.push_back({"the last -a wins", "# quorvane -a @start -a 30\n", o});
  o = {};
  o.autostart_label = "start";
  o.machine = 128;
  o.form = output_form::raw;
  c.push_back({"a label, the machine and -r", "# quorvane -r -a @start -m 128\n", o});
  o = named("it's");
  o.form = output_form::tap;
  c.push_back({"an apostrophe quoted as the lister quotes it", "# quorvane -n 'it'\\''s' -t 1\n", o});
  // The octal \012 is a line feed and %% is one percent sign, so the name is four characters: A,
  // line feed, B and %.
  c.push_back({"a name printf builds", "# quorvane -n \"$(printf 'A\\012B%%')\"\n", named("A\nB%")});
  c.push_back({"a name cut to ten characters", "# quorvane -n abcdefghijkl\n", named("abcdefghij")});
  o = {};
  o.others = {"rocks", "-x"};
  c.push_back({"words it does not read are kept", "# quorvane rocks -x\n", o});
  return c;
}();

class reads : public testing::TestWithParam<reading_case> {};

TEST_P(reads, the_options_as_quorvanes_command_line_reads_them) {
  EXPECT_EQ(read(GetParam().text), GetParam().options);
}

INSTANTIATE_TEST_SUITE_P(lines, reads, testing::ValuesIn(reading_cases), test::case_name);

TEST(options_line, is_only_the_first_line_and_only_the_command) {
  // Each text misses in its own way: no blank behind the #, a longer word, the command on the
  // second line, nothing at all, a capital Q.
  for (const char* text : {"#quorvane -l\n", "# quorvanes -l\n", "10 STOP\n# quorvane -l\n", "", "# Quorvane -l\n"})
    EXPECT_FALSE(read_options_line(text)) << text;
  EXPECT_TRUE(read_options_line("# quorvane\t-l"));
}

struct refusal_case {
  const char* line;
  const char* message;
};

// Columns count from 1 and point at the argument: 10000 stands behind 17 characters, so at 18. An
// option without its argument is pointed at itself. The last row shows that characters are
// counted, not bytes: the £ takes two bytes, so -i begins at byte 23 but at character 22.
const refusal_case refusals[] = {
    {"# quorvane -l -s 10000", "f.bas:1:18: error: Label start line must be in the range 0 to 9999.\n"},
    {"# quorvane -l -i 0", "f.bas:1:18: error: Label line incr. must be in the range 1 to 1000.\n"},
    {"# quorvane -a 10000", "f.bas:1:15: error: Auto-start line must be in the range 0 to 9999.\n"},
    {"# quorvane -a @abcdefghijklmnopq", "f.bas:1:15: error: Auto-start label too long\n"},
    {"# quorvane -s ten", "f.bas:1:15: error: Label start line must be in the range 0 to 9999.\n"},
    {"# quorvane -t 3", "f.bas:1:15: error: -t takes 0 (raw), 1 (TAP) or 2 (TZX)\n"},
    {"# quorvane -m 64", "f.bas:1:15: error: -m takes 48 or 128\n"},
    {"# quorvane -n '\xc2\xa3' -l -i", "f.bas:1:22: error: -i has no argument\n"},
};

TEST(options_line, an_option_it_cannot_honour_is_refused_at_its_place) {
  for (const refusal_case& r : refusals) {
    std::optional<quorvane::listing::options_line> o = read_options_line(r.line);
    ASSERT_TRUE(o && o->problems.size() == 1) << r.line;
    EXPECT_EQ(quorvane::listing::problem_message("f.bas", r.line, o->problems[0]), r.message);
  }
}

// Names a shell and the reader must both give back: quotes, blanks,
// backslashes, words that look like options, shell syntax, bytes that
// show as nothing.
const char* const awkward_names[] = {
    "quiz", "it's", "say \"hi\"", "two words", "a\\b", "-a 20", "-l", "$(rm -rf)", "`x`", "100%", "\x01\x7f\xa3", "",
};

TEST(options_line, the_writer_writes_what_the_reader_and_the_shell_read_back) {
  for (std::string name : awkward_names) {
    listing_options o = labels(100, 5);
    // For the empty name the field stays unset, so this round checks a line without -n and skips
    // the shell below.
    if (!name.empty()) o.name = name;
    o.autostart_label = "go";
    o.form = output_form::tap;
    o.machine = 128;
    o.others = {"-o", "it's here"};
    std::string line = options_line_text(o);
    EXPECT_EQ(read(line + "\nSTOP\n"), o) << line;
    if (name.empty()) continue;
    std::optional<std::string> word = quorvane::listing::shell_word(name);
    ASSERT_TRUE(word);
    // The format '%s' prints the name with no line feed added and without reading its backslashes
    // or percent signs.
    test::result sh = test::run_program("/bin/sh", {"-c", "printf '%s' " + *word});
    EXPECT_EQ(sh.out, name) << *word;
  }
}

TEST(options_line, writes_its_options_in_one_order) {
  listing_options o = labels(100, 5);
  o.name = "quiz", o.autostart = 105, o.form = output_form::raw, o.machine = 48;
  EXPECT_EQ(options_line_text(o), "# quorvane -l -s 100 -i 5 -n quiz -a 105 -t 0 -m 48");
  EXPECT_EQ(options_line_text({}), "# quorvane");
  // No shell word ends in a line feed: such a name is left out.
  EXPECT_EQ(options_line_text(named("a\n")), "# quorvane");
}

// What is given replaces, the rest falls through: 200 displaces the start 100, while the step 5
// and the name stay. The auto-start is one setting in two fields, so the label top also has to
// clear the line's number 20.
TEST(options_line, the_command_line_wins) {
  listing_options line = labels(100, 5);
  line.name = "quiz", line.autostart = 20;
  listing_options given;
  given.label_start = 200, given.autostart_label = "top";
  listing_options both = quorvane::listing::overlaid(line, given);
  quorvane::settings how = quorvane::listing::settings_of(both);
  EXPECT_TRUE(how.labels);
  EXPECT_EQ(how.label_start, 200);
  EXPECT_EQ(how.label_step, 5);
  EXPECT_EQ(how.autostart_label, "top");
  EXPECT_EQ(how.autostart, quorvane::no_autostart);
  EXPECT_EQ(how.name, "quiz");
  EXPECT_EQ(quorvane::listing::options_of(how), both);
}

}  // namespace
