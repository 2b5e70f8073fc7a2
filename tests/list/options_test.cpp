// The command line of quorvane-list, read in process: letters grouped or
// apart, options on either side of the file name, arguments attached or
// in the next word, and the pairs that cannot go together.
#include <gtest/gtest.h>

#include "core/diag.h"
#include "list/options.h"

namespace {

using quorvane::list::options;

options parse(std::vector<std::string> words) {
  words.insert(words.begin(), "quorvane-list");
  std::vector<std::string_view> args(words.begin(), words.end());
  return quorvane::list::parse_options(args);
}

std::string refusal(std::vector<std::string> words) {
  try {
    parse(std::move(words));
  } catch (const quorvane::fatal_error& e) {
    return e.what();
  }
  return "(accepted)";
}

// What a command line sets, as one word for each field that differs from
// the defaults, so that a case is one line.
std::string summary(const options& o) {
  std::string s;
  if (o.force_raw) s += " raw";
  if (o.readable) s += " readable";
  if (o.catalogue) s += " catalogue";
  if (o.every) s += " every";
  if (o.program_number) s += " p=" + std::to_string(o.program_number);
  if (o.by_name) s += " n=" + o.program_name;
  if (o.output != "-") s += " o=" + o.output;
  return s + " in=" + o.input;
}

TEST(ListOptions, LettersArgumentsAndTheFileInAnyOrder) {
  struct accepted_case {
    std::vector<std::string> words;
    const char* summary;
  };
  const accepted_case cases[] = {
      {{"t.tap"}, " in=t.tap"},
      {{"-rR", "t"}, " raw readable in=t"},
      {{"-Rr", "t"}, " raw readable in=t"},
      {{"t.tzx", "-p", "2"}, " p=2 in=t.tzx"},
      {{"-p2", "t"}, " p=2 in=t"},
      {{"-rp", "3", "t"}, " raw p=3 in=t"},
      {{"-ofile.bas", "t"}, " o=file.bas in=t"},
      {{"t", "-o", "-n", "-n", "x"}, " n=x o=-n in=t"},  // an argument may start with '-'
      {{"-n", "a b", "-o", "out", "-"}, " n=a b o=out in=-"},
      {{"-a", "t"}, " every in=t"},
      {{"-c", "-o", "cat.txt", "t"}, " catalogue o=cat.txt in=t"},
      {{"-p", "1", "-p", "2", "t"}, " p=2 in=t"},
      {{"--", "-r"}, " in=-r"},
      {{"-r", "--", "-p"}, " raw in=-p"},
      // Every letter by its long name, the argument behind = or the next word.
      {{"--raw", "--readable", "t"}, " raw readable in=t"},
      {{"--program", "2", "--output=-n", "t"}, " p=2 o=-n in=t"},
      {{"--name=a b", "t"}, " n=a b in=t"},
      {{"--all", "t"}, " every in=t"},
      {{"--catalogue", "--output", "--all", "t"}, " catalogue o=--all in=t"},
  };
  for (const accepted_case& c : cases) EXPECT_EQ(summary(parse(c.words)), c.summary) << c.words[0];
}

TEST(ListOptions, Refusals) {
  struct refused_case {
    std::vector<std::string> words;
    std::string message;
  };
  const std::string unknown = "; quorvane-list --help shows the usage\n";
  const refused_case cases[] = {
      {{"-x", "t"}, "quorvane-list: unknown option -x" + unknown},
      {{"-rx", "t"}, "quorvane-list: unknown option -x" + unknown},
      {{"--rot", "t"}, "quorvane-list: unknown option --rot" + unknown},
      {{"--raw=1", "t"}, "quorvane-list: option --raw takes no argument\n"},
      {{"t", "-p"}, "quorvane-list: option -p takes an argument\n"},
      {{"t", "--program"}, "quorvane-list: option --program takes an argument\n"},
      {{"-p", "0", "t"}, "quorvane-list: -p takes a program number, 1 for the first, not \"0\"\n"},
      {{"-p2x", "t"}, "quorvane-list: -p takes a program number, 1 for the first, not \"2x\"\n"},
      {{"-n", "x", "-p", "2", "t"}, "quorvane-list: -n and -p cannot be given together: each chooses what is listed\n"},
      {{"-p", "2", "t", "-n", "x"}, "quorvane-list: -p and -n cannot be given together: each chooses what is listed\n"},
      {{"-ac", "t"}, "quorvane-list: -a and -c cannot be given together: each chooses what is listed\n"},
      {{"--all", "-p1", "t"}, "quorvane-list: -a and -p cannot be given together: each chooses what is listed\n"},
      {{"-c", "-r", "t"}, "quorvane-list: -c and -r cannot be given together: a raw image has no blocks\n"},
  };
  for (const refused_case& c : cases) EXPECT_EQ(refusal(c.words), c.message);
  for (const std::vector<std::string>& files : {std::vector<std::string>{}, {"a", "b"}, {"-r"}})
    EXPECT_NE(refusal(files).find("usage: quorvane-list"), std::string::npos) << files.size() << " files";
}

}  // namespace
