// The round trip: a tape made by quorvane is listed, the listing converted
// again with the options of its first line, and the result must be the same
// file byte for byte, as TAP, TZX and raw image alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "list_support.h"

namespace {

using namespace std::literals;
using listtest::options_of;
using listtest::round_trip;
using test::run_quorvane;

struct form_case {
  const char* t;  // quorvane's -t
  const char* what;
};
const form_case forms[] = {{"0", "raw"}, {"1", "TAP"}, {"2", "TZX"}};

// Converts listing with the given options into each form, lists it and
// converts it back; every form must come back unchanged, and listing the
// rebuilt file must give the same listing again.
void expect_round_trip(const std::string& listing, std::vector<std::string> options = {}) {
  test::temp_dir dir;
  test::write_file(dir / "in.bas", listing);
  for (const auto& f : forms) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-t", f.t, "-o", (dir / "made").string(), (dir / "in.bas").string()});
    test::result made = run_quorvane(args);
    ASSERT_EQ(made.status, 0) << made.err << "\n" << listing;
    std::string original = test::read_file(dir / "made");
    // An empty file is taken for an empty program only when -r says so.
    std::vector<std::string> list_options;
    if (original.empty()) list_options.push_back("-r");
    test::result listed;
    std::string rebuilt = round_trip(original, &listed, list_options);
    EXPECT_EQ(listed.status, 0) << f.what << ": " << listed.err;
    EXPECT_EQ(test::to_hex(rebuilt), test::to_hex(original)) << f.what << ", listing:\n" << listed.out;
    test::result again;
    round_trip(rebuilt, &again, list_options);
    EXPECT_EQ(again.out, listed.out) << f.what;
  }
}

// Listings that quorvane reads, each with something the lister must get
// right to give the same bytes back.
const char* const listings[] = {
    // keywords in every case and spelling, and names that touch keywords
    ("10 print \"x\";: Go To 10: gosub 20: go sub 30: RANDOMISE: randomize usr 0\n"
     "20 LET printa=1: LET toad=2: FOR i=1TO 10 STEP -2: NEXT i\n"
     "30 IF a<>b AND c>=d OR e<=f THEN CLOSE #4: OPEN #s: close # 3\n"
     "40 LET a$=VAL$ b$+STR$ 5+CHR$ 65: LET v=VAL \"2\": PRINT SCREEN$ (1,1);INKEY$;ATTR (0,0)\n"
     "50 DEF FN a(x,y)=x*y: DEF FN b()=1: PRINT FN a(1,2)+FN b()\n"),
    // strings with escapes and colours
    ("10 PRINT \"\\#2red\\1\\|inv\";\"\\a\\b\\u\\*\\  \\::\\.'\"\n"
     "20 PRINT \\#3;\"x\": PRINT \"\\|a\\|b\"\n"
     "30 PRINT \"tab\\{9}and\\{h41}\\{200}\\{-1}\\\\\\@\"\n"
     "40 PRINT \"say \"\"hi\"\"\",\"  two  spaces  \"\n"),
    // REM comments with escapes and keywords that stay words
    ("10 REM  print this \\a \\#2 \"q\\1\" 10 goto\n"
     "20 PRINT 1: REM\n"
     "30 LET remainder=1: REM print it\n"
     "40 REMark that is not a comment\n"),
    // numbers of every shape
    ("10 LET a=0: LET b=65535: LET c=65536: LET d=-5: LET e=.5: LET f=1.5: LET g=0.1\n"
     "20 LET h=1e3: LET i=65535.5: LET j=100000: LET k=4294967295: LET l=1.7e38: LET m=3e-39\n"
     "30 LET n=1e-400: LET o=5-3: LET p=a12-3: LET q=1.2.3: LET r=0x1F: LET s=1E+2: LET t=2.5e-3\n"
     "40 PRINT BIN 101;BIN 0x1F;BIN 0xffff;BIN 1x10;BIN 12;BIN 111111111111111111111111111111111\n"
     "50 PRINT 8589934589;8589934591;123456789012345678\n"),
    // spaces and tabs that must survive, and characters by value
    ("10 PRINT \"\\{32}\";\\{32}a\\{9}: LET x\\{32}=1\n"
     "20 PRINT \"a\\{92}\";\"\\{13}\\{0}\\{14}\"\n"),
};

TEST(RoundTrip, GeneratedListings) {
  for (const char* l : listings) expect_round_trip(l);
}

TEST(RoundTrip, NamesAndAutoStart) {
  const std::vector<std::vector<std::string>> option_sets = {
      {},           {"-n", "hello", "-a", "10"}, {"-a", "0"},    {"-n", "tenletters"}, {"-n", "a b'c"},
      {"-n", "x "}, {"-n", "\x7F\x90name"},      {"-a", "9999"},
  };
  for (const auto& o : option_sets) expect_round_trip("10 PRINT 1\n9999 STOP\n", o);
}

TEST(RoundTrip, EmptyProgram) { expect_round_trip("# nothing but a comment\n"); }

// The example listings, converted with the options their comments give.
TEST(RoundTrip, Examples) {
  int found = 0;
  for (const auto& e : std::filesystem::directory_iterator(QUORVANE_SOURCE_DIR "/examples")) {
    if (e.path().extension() != ".bas") continue;
    ++found;
    std::string text = test::read_file(e.path());
    std::vector<std::string> options;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && line.rfind('#', 0) == 0;) {
      std::size_t at = line.find("quorvane ");
      if (at == std::string::npos) continue;
      std::istringstream words(line.substr(at + 9));
      for (std::string w; words >> w;) options.push_back(w);
      break;
    }
    // Keep the options that shape the program and its header; the output
    // name and the input file are the test's own.
    std::vector<std::string> kept;
    for (std::size_t k = 0; k + 1 < options.size(); ++k) {
      if (options[k] == "-o" || options[k] == "-t") {
        ++k;
        continue;
      }
      kept.push_back(options[k]);
      if (options[k] != "-l" && options[k] != "-r" && k + 2 < options.size()) kept.push_back(options[++k]);
    }
    SCOPED_TRACE(e.path().filename().string());
    expect_round_trip(text, kept);
  }
  EXPECT_GT(found, 0);
}

// Line bodies that quorvane would never write, made directly as bytes: every
// one must still come back unchanged through a listing.
TEST(RoundTrip, ImagesFromElsewhere) {
  // Every token code but REM, one right behind the other, then REM.
  std::string every_token;
  for (int code = 163; code <= 255; ++code)
    if (code != 0xEA) every_token += static_cast<char>(code);
  every_token += "\xEA\r";
  std::string image = listtest::record(0, test::hex("F5 31 30 0E 00 00 0B 00 00 0D")) +  // hidden 11 behind 10
                      listtest::record(1, test::hex("22 10 02 78 22 0D")) +              // INK without reset
                      listtest::record(2, test::hex("61 20 62 09 0D")) +                 // space and tab in code
                      listtest::record(3, test::hex("CE 61 28 78 0E 00 00 05 00 00 29 3D 78 0D")) +
                      listtest::record(4, test::hex("EA F5 20 22 61 0D")) +  // a token in a REM
                      listtest::record(5, test::hex("70 72 69 6E 74 0D")) +  // letters spelling print
                      listtest::record(6, test::hex("0D")) +                 // empty body
                      listtest::record(7, test::hex("61 3C 3E 62 5C 0D")) + listtest::record(9998, every_token) +
                      listtest::record(9999, test::hex("FF 0D"));
  std::string tap = listtest::tap_of(image, "odd", 0);
  test::result listed;
  EXPECT_EQ(test::to_hex(round_trip(tap, &listed)), test::to_hex(tap)) << listed.out;
  EXPECT_EQ(listed.status, 0) << listed.err;  // nothing is lost: the hidden number is only noted
  EXPECT_EQ(listed.err,
            "quorvane-list: <stdin>: note: line 0: a hidden number differs from its text `10'; kept as escapes\n");
}

// Random bodies, weighted towards the bytes that need thought, through the
// real programs: the strongest check that nothing in the pipeline differs
// from what the lister expects of it.
TEST(RoundTrip, RandomImages) {
  std::mt19937 rng(1222);
  const std::string pool(
      "0123456789.+-eEx\"\"\x0E\x0E\x10\x11\x14\x00\x00\x00\x01\x02\x07\xCE\xC4\xEA\xF5\xCC"
      ",)(<>= \t\\abcdefgnoprt"sv);
  for (int tape = 0; tape < 10; ++tape) {
    std::string image;
    for (int line = 1; line <= 60; ++line) {
      std::string body;
      int length = std::uniform_int_distribution<int>(0, 30)(rng);
      for (int k = 0; k < length; ++k) {
        if (std::uniform_int_distribution<int>(0, 2)(rng) == 0)
          body += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        else
          body += pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
      }
      image += listtest::record(line * 10, body + "\r");
    }
    std::string tap = listtest::tap_of(image, "random", 10);
    test::result listed;
    EXPECT_EQ(test::to_hex(round_trip(tap, &listed)), test::to_hex(tap)) << listed.out;
    EXPECT_EQ(listed.status, 0) << listed.err;
  }
}

}  // namespace
