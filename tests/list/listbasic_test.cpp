// quorvane-list against an independent reader of the same tape: listbasic
// (fuse-emulator-utils) must find the same line numbers and, in the code part
// of every line, the same keywords.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "list_support.h"
#include "core/keywords.h"

namespace {

// The defaulted comparison covers the number and the keywords in their order, so comparing two
// vectors of these also catches a missing, extra or swapped line.
struct line_keywords {
  int number;
  std::vector<std::string> keywords;
  bool operator==(const line_keywords&) const = default;
};

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The keywords of one line's text up to its REM, outside strings, found
// as upper-case words by their main spellings.  Both listers spell keywords
// in upper case and the test programs keep their names in lower case.
std::vector<std::string> keywords_of(const std::string& text) {
  std::vector<std::string> spellings;
  for (int k = 0; k < quorvane::keyword_pairs; ++k) spellings.push_back(upper(quorvane::tokens[2 * k]));
  std::vector<std::string> found;
  bool in_string = false;
  for (std::size_t p = 0; p < text.size();) {
    // The quote flips the state and is itself skipped, whether it opens or closes a string. A
    // doubled quote inside a string flips it twice, which leaves the text behind it in the string.
    if (text[p] == '"') in_string = !in_string;
    if (in_string || text[p] == '"') {
      ++p;
      continue;
    }
    std::string best;
    for (const std::string& s : spellings) {
      // Only a spelling longer than the best so far can replace it, so the longest match wins
      // whatever the order of the table.
      if (text.compare(p, s.size(), s) != 0 || s.size() <= best.size()) continue;
      bool op = s[0] == '<' || s[0] == '>';
      // A word counts only with no letter on either side, while the comparison signs count
      // anywhere, as in a<>b. A digit does not join a word, so TO is found in "1TO 10". A match
      // that ends the text reads the string's terminating zero here, which is no letter.
      bool apart = op || ((p == 0 || !letter(text[p - 1])) && !letter(text[p + s.size()]));
      if (apart) best = s;
    }
    if (best.empty()) {
      ++p;
      continue;
    }
    found.push_back(best);
    // The REM itself is recorded, but the comment behind it is not searched.
    if (best == "REM") break;
    p += best.size();
  }
  return found;
}

std::vector<line_keywords> lines_of(const std::string& listing) {
  std::vector<line_keywords> lines;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    std::size_t p = line.find_first_not_of(' ');
    // Skips blank lines and comment lines such as the options line. What remains must start with a
    // line number and have some text behind it, otherwise stoi or substr throws.
    if (p == std::string::npos || line[p] == '#') continue;
    std::size_t end = line.find_first_not_of("0123456789", p);
    lines.push_back({std::stoi(line.substr(p, end - p)), keywords_of(line.substr(end))});
  }
  return lines;
}

const char* const listbasic = "/usr/bin/listbasic";

// In CI the independent reader must be there; elsewhere its absence skips.
#define NEED_LISTBASIC()                                                           \
  do {                                                                             \
    if (!std::filesystem::exists(listbasic)) {                                     \
      const char* ci = std::getenv("CI");                                          \
      if (ci && std::string(ci) == "true") FAIL() << "listbasic is not installed"; \
      GTEST_SKIP() << "listbasic (fuse-emulator-utils) is not installed";          \
    }                                                                              \
  } while (0)

// Both readers on the same TAP file.
void expect_agreement(const std::string& tap, std::size_t lines = 0) {
  // An ASSERT in this helper returns from the helper only; the test that called it goes on.
  test::temp_dir dir;
  test::write_file(dir / "p.tap", tap);
  test::result theirs = test::run_program(listbasic, {(dir / "p.tap").string()});
  test::result ours = listtest::run_list({(dir / "p.tap").string()});
  ASSERT_EQ(theirs.status, 0) << theirs.err;
  ASSERT_EQ(ours.status, 0) << ours.err;
  std::vector<line_keywords> a = lines_of(theirs.out), b = lines_of(ours.out);
  // Two empty lists would compare equal, so a reader that printed no lines must be caught here.
  EXPECT_FALSE(a.empty()) << theirs.out;
  // A count of 0 means the caller does not know how many lines to expect.
  if (lines) {
    EXPECT_EQ(a.size(), lines) << theirs.out;
  }
  EXPECT_EQ(a, b) << "listbasic:\n" << theirs.out << "quorvane-list:\n" << ours.out;
}

// Every shipped example, converted with the options its emulator test
// names ("# quorvane: ..." in tests/emu/examples/NAME.expect).
TEST(ListBasic, AgreesOnTheExamples) {
  // FAIL and GTEST_SKIP return from the function they stand in. That is why the check is a macro
  // and must come before the work of the test.
  NEED_LISTBASIC();
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QUORVANE_SOURCE_DIR "/examples")) {
    if (entry.path().extension() != ".bas") continue;
    std::string name = entry.path().stem().string();
    std::vector<std::string> args;
    std::istringstream expect(test::read_file(QUORVANE_SOURCE_DIR "/tests/emu/examples/" + name + ".expect"));
    for (std::string line; std::getline(expect, line);)
      if (line.rfind("# quorvane:", 0) == 0) {
        // The prefix "# quorvane:" has 11 characters. The rest is split at white space without
        // shell quoting, so an option containing a space cannot be given this way.
        std::istringstream words(line.substr(11));
        for (std::string w; words >> w;) args.push_back(w);
      }
    test::temp_dir dir;
    args.insert(args.end(), {"-t", "1", "-o", (dir / "p.tap").string(), entry.path().string()});
    ASSERT_EQ(test::run_quorvane(args).status, 0) << name;
    // Names the example in failures reported from inside expect_agreement.
    SCOPED_TRACE(name);
    expect_agreement(test::read_file(dir / "p.tap"));
    ++compared;
  }
  // Without this the test would pass if the directory held no .bas file.
  EXPECT_GT(compared, 0) << "no example was compared";
}

// The program mixes spellings and spacing on purpose: print, Go To and gosub in other cases,
// RANDOMISE beside randomize, a name that begins with a keyword, a keyword right behind a digit,
// and keywords inside a string and behind REM.
TEST(ListBasic, AgreesOnLineNumbersAndKeywords) {
  NEED_LISTBASIC();
  const std::string program =
      "10 REM keywords \"in\" every place\n"
      "20 print \"x\";: Go To 10: gosub 20: RANDOMISE: randomize usr 0\n"
      "30 LET printa=1: FOR i=1TO 10 STEP -2: NEXT i: IF a<>b AND c>=d OR e<=f THEN CLOSE #4\n"
      "40 LET a$=VAL$ b$+STR$ 5+CHR$ 65: PRINT SCREEN$ (1,1);INKEY$;ATTR (0,0);BIN 101\n"
      "50 DEF FN a(x,y)=x*y: PRINT FN a(1,2): BORDER 1: PAPER 7: INK 0: BRIGHT 1: OVER 0\n"
      "60 DIM z(10): READ q: DATA 1,2: RESTORE 60: POKE 23692,255: PLOT 1,1: DRAW 2,2\n"
      "9999 STOP: PRINT \"done\": REM PRINT in a comment\n";
  test::temp_dir dir;
  test::write_file(dir / "p.bas", program);
  ASSERT_EQ(test::run_quorvane({"-t", "1", "-o", (dir / "p.tap").string(), (dir / "p.bas").string()}).status, 0);
  std::string tap = test::read_file(dir / "p.tap");
  expect_agreement(tap, 7);
  std::vector<line_keywords> b = lines_of(listtest::run_list({"-"}, tap).out);
  // Stops the test before b[2] could read past the end of a shorter list.
  ASSERT_EQ(b.size(), 7u);
  EXPECT_EQ(b[2].keywords, (std::vector<std::string>{"LET", "FOR", "TO", "STEP", "NEXT", "IF", "<>", "AND", ">=", "OR",
                                                     "<=", "THEN", "CLOSE #"}));
}

}  // namespace
