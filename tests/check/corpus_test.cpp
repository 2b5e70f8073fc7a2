// The ROM's own verdicts: every line of every corpus file, entered into the
// genuine 48K ROM's line editor, was taken or refused with the error
// cursor at a place; the checker must say the same of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "check_support.h"
#include "quorvane/check.h"
#include "syntax/warning_switches.h"

namespace {

namespace fs = std::filesystem;

const fs::path corpus_dir = fs::path(QUORVANE_SOURCE_DIR) / "tests/check/corpus";
// More lines with the genuine ROM's verdicts, recorded for the checker.
const fs::path recorded_dir = fs::path(QUORVANE_SOURCE_DIR) / "tests/check/recorded";

struct corpus_case {
  std::string file;
  int line;
  std::string verdict, text;
};

// Every case of the corpus files in both folders.  A folder that is not
// there, a folder without a corpus file or a line that is no
// VERDICT<TAB>TEXT is a failure: the test must never compare less than the
// files hold.
std::vector<corpus_case> read_corpus() {
  const std::regex verdict_form("ok|err@[0-9]+");
  std::vector<corpus_case> cases;
  for (const fs::path& dir : {corpus_dir, recorded_dir}) {
    EXPECT_TRUE(fs::is_directory(dir)) << dir << " is missing";
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
      // stored.tsv and reports.tsv hold what lines do when they run, not
      // what the editor says.
      if (entry.path().extension() == ".tsv" && entry.path().filename() != "stored.tsv" &&
          entry.path().filename() != "reports.tsv")
        files.push_back(entry.path());
    EXPECT_FALSE(files.empty()) << "no corpus file in " << dir;
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file);
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::size_t tab = line.find('\t');
        bool well_formed = tab != std::string::npos && std::regex_match(line.substr(0, tab), verdict_form);
        EXPECT_TRUE(well_formed) << file.string() << ":" << n << ": not VERDICT<TAB>TEXT: " << line;
        if (!well_formed) continue;
        cases.push_back({file.filename().string(), n, line.substr(0, tab), line.substr(tab + 1)});
      }
    }
  }
  return cases;
}

TEST(Corpus, EveryLineHasTheRomsVerdictAndErrorPosition) {
  std::vector<corpus_case> cases = read_corpus();
  ASSERT_FALSE(cases.empty()) << "no corpus in " << corpus_dir;
  int agree = 0, refused = 0;
  std::ostringstream disagreements;
  for (const corpus_case& c : cases) {
    std::string got = test::verdict_of(c.text);
    refused += c.verdict != "ok";
    if (got == c.verdict) {
      ++agree;
      continue;
    }
    disagreements << c.file << ":" << c.line << ": ROM " << c.verdict << ", checker " << got << ": " << c.text << "\n";
  }
  EXPECT_EQ(agree, static_cast<int>(cases.size()))
      << agree << " of " << cases.size() << " lines agree (" << refused << " refused by the ROM):\n"
      << disagreements.str();
}

// Lines whose stored form differs from their typed form, with what the ROM
// does when it runs them.  What stops with "C Nonsense in BASIC" is an
// error; what runs is none, but for two kinds that run by luck, which the
// checker reports all the same: a GO TO or GO SUB that jumps before the
// ROM reaches the second number of "100 1", and a BIN without digits that
// takes the value of whatever number follows.
TEST(Corpus, StoredLinesThatStopWhenRunAreErrors) {
  const std::vector<std::string> errors_that_run = {"GO TO 100 1", "GO SUB 100 1", "LET a=BIN: PRINT 5"};
  std::ifstream in(corpus_dir / "stored.tsv");
  ASSERT_TRUE(in) << "no stored.tsv in " << corpus_dir;
  int compared = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t tab = line.find('\t');
    std::string verdict = line.substr(0, tab), text = line.substr(tab + 1);
    bool runs =
        verdict == "run-ok" && std::find(errors_that_run.begin(), errors_that_run.end(), text) == errors_that_run.end();
    EXPECT_EQ(test::verdict_of(text) == "ok", runs) << verdict << ": " << text << ": " << test::message_of(text);
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

// Lines that stop when they run, with the genuine ROM's report: the
// checker, every warning on, warns of each with the code of that report,
// and of none of those codes where the line runs to 0 OK.
TEST(Corpus, RunningLinesThatStopAreWarnedOf) {
  using code = quorvane::message_code;
  const std::vector<std::pair<std::string, std::vector<code>>> codes_of_report = {
      {"K", {code::colour_out_of_range}},
      {"B", {code::colour_out_of_range, code::subscript_out_of_range}},
      {"3", {code::subscript_out_of_range}},
      {"1", {code::next_without_for}},
      {"2", {code::next_without_for, code::unassigned_variable}},
      {"4", {code::out_of_memory}},
      {"7", {code::return_without_go_sub}},
  };
  const std::vector<code> report_codes = {code::colour_out_of_range, code::subscript_out_of_range,
                                          code::next_without_for,    code::unassigned_variable,
                                          code::out_of_memory,       code::return_without_go_sub};
  quorvane::check::check_settings all;
  quorvane::check::all_warnings_on(all);
  std::ifstream in(corpus_dir / "reports.tsv");
  ASSERT_TRUE(in) << "no reports.tsv in " << corpus_dir;
  int compared = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t tab = line.find('\t');
    std::string report = line.substr(4, tab - 4), text = line.substr(tab + 1);
    std::vector<code> wanted;
    for (const auto& [r, codes] : codes_of_report)
      if (r == report) wanted = codes;
    ASSERT_TRUE(report == "0" || !wanted.empty()) << "no codes for the report " << report;
    std::vector<code> found;
    for (const quorvane::check::diagnostic& d : quorvane::check::diagnose_listing("10 " + text + "\n", all))
      if (std::find(report_codes.begin(), report_codes.end(), d.code) != report_codes.end()) found.push_back(d.code);
    if (report == "0") {
      EXPECT_TRUE(found.empty()) << text << ": runs to 0 OK, but is warned of";
    } else {
      bool warned = std::any_of(found.begin(), found.end(),
                                [&](code c) { return std::find(wanted.begin(), wanted.end(), c) != wanted.end(); });
      EXPECT_TRUE(warned) << text << ": stops with report " << report << ", but is not warned of";
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
