// Keys typed into the running program: the screen and the report show that
// each reached the program as a person's keystroke would.
#include <gtest/gtest.h>

#include "run_support.h"

namespace {

struct keys_case {
  const char* what;
  const char* listing;
  std::vector<std::string> args;  // -k and the rest, before the program
  int row;                        // the screen row that shows the keys arrived
  const char* shown;
  const char* err;
};

const keys_case typed[] = {
    {"input_a_string_and_a_number",
     "10 INPUT \"name? \";n$\n20 INPUT \"age? \";a\n30 PRINT n$;\" is \";a*2\n",
     {"-k", "Fred\\n21\\n"},
     2,
     "Fred is 42",
     "0 OK, 30:1\n"},
    {"every_symbol_key",
     "10 INPUT LINE a$\n20 PRINT a$\n",
     {"-k", "!@#$%&'()_<>=+-*/^;:,.?\"`~|\\\\{}[]\\n"},
     2,
     "!@#$%&'()_<>=+-*/^;:,.?\"`~|\\\\{}[]",
     "0 OK, 20:1\n"},
    {"inkey_polling",
     "10 LET k$=INKEY$: IF k$=\"\" THEN GO TO 10\n20 PRINT k$\n30 IF INKEY$<>\"\" THEN GO TO 30\n"
     "40 LET k$=INKEY$: IF k$=\"\" THEN GO TO 40\n50 PRINT k$\n",
     {"-k", "xY"},
     3,
     "Y",
     "0 OK, 50:1\n"},
    {"pause_0_ends_with_a_key", "10 PAUSE 0\n20 PRINT \"on\"\n", {"-k", "a"}, 2, "on", "0 OK, 20:1\n"},
    {"break_stops_a_loop",
     "10 PRINT \"busy\"\n20 GO TO 20\n",
     {"-k", "\\{BREAK}"},
     2,
     "busy",
     "L BREAK into program, 20:1\n"},
    {"a_line_typed_into_the_editor",
     "10 PRINT \"first\"\n",
     {"-k", "print 6*7;\" \";inkey$;pi\\n"},
     3,
     "42 3.1415927",
     "0 OK, 0:1\n"},
    {"a_program_typed_and_run",
     "10 REM\n",
     {"-k", "20 for i=1 to 3 step 2: print i;: next i\\n", "-k", "run\\n"},
     0,
     "13",
     "0 OK, 20:3\n"},
    {"a_wait_before_a_key",
     "10 LET t=PEEK 23672\n20 PAUSE 0\n30 PRINT PEEK 23672-t>=100\n",
     {"-k", "\\{WAIT 150}a"},
     2,
     "1",
     "0 OK, 30:1\n"},
    {"key_at_a_frame",
     "10 IF INKEY$<>\"q\" THEN GO TO 10\n20 PRINT PEEK 23672>=200\n",
     {"--key-at", "200:q"},
     2,
     "1",
     "0 OK, 20:1\n"},
    {"enter_by_name", "10 INPUT a\n20 PRINT a\n", {"-k", "7\\{ENTER}"}, 2, "7", "0 OK, 20:1\n"},
    {"a_wait_keeps_the_run_going", "10 PRINT 1\n", {"-k", "\\{WAIT 100}", "--until", "idle"}, 2, "1", "0 OK, 10:1\n"},
    // Keys still to type keep the run going past the report: so does a wait.
    {"a_wait_holds_the_end",
     "10 PRINT 1\n",
     {"-k", "\\{WAIT 100}", "--frames", "50"},
     2,
     "1",
     "still running at frame 50, line 10\n"},
};

void PrintTo(const keys_case& c, std::ostream* os) { *os << c.what; }

class Keys : public testing::TestWithParam<keys_case> {};

TEST_P(Keys, ReachTheProgram) {
  const keys_case& c = GetParam();
  runtest::program_file p(c.listing);
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--text", p.path});
    test::result r = runtest::run_on(rom, args);
    EXPECT_EQ(runtest::row_of(r.out, c.row), c.shown) << r.out;
    EXPECT_EQ(r.err, c.err);
  }
}

INSTANTIATE_TEST_SUITE_P(Run, Keys, testing::ValuesIn(typed), test::case_name);

// A line typed into the 48K's editor is stored as the ROM stores it when a
// person types it: each keyword from its keys, with no space of its own
// beside it, the numbers with their hidden forms.
TEST(Keys, ALineTypedIsStoredAsTheRomStoresIt) {
  const auto& rom = runtest::roms().back();
  if (rom.kind != "genuine") GTEST_SKIP() << "the genuine ROM was not assembled";
  runtest::program_file p("1 REM\n");
  test::temp_dir out;
  std::string snap = (out / "s.sna").string();
  ASSERT_EQ(
      runtest::run_on(rom, {"-q", "-k", "20 for i=1 to 9 step 2: print \"to\";i: next i\n", "--snapshot", snap, p.path})
          .status,
      0);
  // The second line: 23755 + 6 (line 1, REM), after the 27-byte header.
  std::string stored = test::read_file(snap).substr(27 + 23755 + 6 - 16384, 4 + 38);
  EXPECT_EQ(
      test::to_hex(stored),
      test::to_hex(test::hex("00 14 26 00 EB 69 3D 31 0E 00 00 01 00 00 CC 39 0E 00 00 09 00 00 CD 32 0E 00 00 02 "
                             "00 00 3A F5 22 74 6F 22 3B 69 3A F3 69 0D")));
}

// The copyright sign is EXTEND, then SYMBOL SHIFT with P, on the 48K
// keyboard; OpenSE BASIC has it elsewhere.
TEST(Keys, TheCopyrightSignInExtendedMode) {
  runtest::program_file p("10 INPUT LINE a$\n20 PRINT CODE a$\n");
  const auto& rom = runtest::roms().back();
  if (rom.kind != "genuine") GTEST_SKIP() << "the genuine ROM was not assembled";
  test::result r = runtest::run_on(rom, {"-k", "\\*\\n", "--text", p.path});
  EXPECT_EQ(runtest::row_of(r.out, 2), "127");
}

struct bad_keys_case {
  const char* what;
  const char* keys;
  const char* err;
};

const bad_keys_case bad_keys[] = {
    {"unknown_name", "\\{JUMP}", "quorvane-run: -k: no key types \\{JUMP}\n"},
    {"unclosed_brace", "\\{ENTER", "quorvane-run: -k: no key types \\{ENTER (no closing brace)\n"},
    {"colour_escape", "\\#2", "quorvane-run: -k: no key types \\#\n"},
    {"bad_wait", "\\{WAIT x}", "quorvane-run: -k: no key types \\{WAIT x} (a wait is 0 to 1000000 frames)\n"},
    {"bad_hold", "\\{HOLD 0}", "quorvane-run: -k: no key types \\{HOLD 0} (a key is held 1 to 1000 frames)\n"},
    {"a_joystick_direction_unknown", "\\{KEMPSTON+JUMP}", "quorvane-run: -k: no key types \\{KEMPSTON+JUMP}\n"},
    {"control_byte", "a\tb", "quorvane-run: -k: no key types the byte 9 of KEYS\n"},
};

void PrintTo(const bad_keys_case& c, std::ostream* os) { *os << c.what; }

class BadKeys : public testing::TestWithParam<bad_keys_case> {};

TEST_P(BadKeys, AreRefusedBeforeTheRun) {
  runtest::program_file p("10 PRINT 1\n");
  test::result r = runtest::run({"-k", GetParam().keys, p.path});
  EXPECT_EQ(r.err, GetParam().err);
  EXPECT_EQ(r.status, 2);
}

INSTANTIATE_TEST_SUITE_P(Run, BadKeys, testing::ValuesIn(bad_keys), test::case_name);

}  // namespace

namespace {

// Keys as people press them, on both ROMs: a letter typed twice in a row
// counts twice; a key held long enough for a program that looks at INKEY$
// a few times a second; a keyword by its name at INPUT, typed by its keys
// in the cursor's mode; the Kempston joystick on port 31 (0 when nothing
// is pressed, not the 255 of an empty bus).
struct pressed_case {
  const char* what;
  const char* listing;
  std::vector<std::string> args;
  int row;
  const char* shown;
  const char* err;
  const char* opense_shown = nullptr;  // where OpenSE BASIC differs
  const char* opense_err = nullptr;
};

const pressed_case pressed[] = {
    {"doubled_letters_at_input",
     "10 INPUT LINE a$\n20 PRINT a$\n",
     {"-k", "hello, aa bbb 1100\\n"},
     2,
     "hello, aa bbb 1100",
     "0 OK, 20:1\n"},
    // Five keys at INPUT, each down for the frame the ROM takes it in and
    // up for six: FRAMES counts 35 of them.
    {"each_key_down_one_frame_and_up_six",
     "10 POKE 23672,0: INPUT LINE a$: PRINT PEEK 23672\n",
     {"-k", "abcd\\n"},
     2,
     "35",
     "0 OK, 10:3\n"},
    {"a_held_key_seen_by_a_slow_loop",
     "10 FOR j=1 TO 50: NEXT j: LET k$=INKEY$: IF k$=\"\" THEN GO TO 10\n20 PRINT k$\n"
     "30 IF INKEY$<>\"\" THEN GO TO 30\n",
     {"-k", "\\{HOLD 40}a"},
     2,
     "a",
     "0 OK, 30:1\n"},
    {"key_hold_for_every_key",
     "10 FOR j=1 TO 50: NEXT j: LET k$=INKEY$: IF k$=\"\" THEN GO TO 10\n20 PRINT k$\n"
     "30 IF INKEY$<>\"\" THEN GO TO 30\n",
     {"--key-hold", "40", "-k", "a"},
     2,
     "a",
     "0 OK, 30:1\n"},
    // OpenSE BASIC takes no keyword at INPUT: it reads the letters.
    {"a_keyword_at_input",
     "10 INPUT a\n20 PRINT a\n",
     {"-k", "2*\\{SIN}0+\\{PI}\\n"},
     2,
     "3.1415927",
     "0 OK, 20:1\n",
     "",
     "2 Variable not found, 10:1\n"},
    {"kempston_up_and_fire",
     "10 LET k=IN 31: IF k=0 THEN GO TO 10\n20 PRINT k\n30 IF IN 31<>0 THEN GO TO 30\n40 PRINT IN 31\n",
     {"-k", "\\{KEMPSTON+UP+FIRE}"},
     2,
     "24",
     "0 OK, 40:1\n"},
    {"sinclair_joystick_as_its_keys",
     "10 LET k$=INKEY$: IF k$=\"\" THEN GO TO 10\n20 PRINT k$\n",
     {"-k", "\\{SINCLAIR1+FIRE}"},
     2,
     "0",
     "0 OK, 20:1\n"},
    {"the_second_sinclair_joystick",
     "10 LET k$=INKEY$: IF k$=\"\" THEN GO TO 10\n20 PRINT k$\n",
     {"-k", "\\{SINCLAIR2+LEFT}"},
     2,
     "1",
     "0 OK, 20:1\n"},
    {"cursor_joystick_as_its_keys",
     "10 LET k$=INKEY$: IF k$=\"\" THEN GO TO 10\n20 PRINT k$\n",
     {"-k", "\\{CURSOR+UP}"},
     2,
     "7",
     "0 OK, 20:1\n"},
};

void PrintTo(const pressed_case& c, std::ostream* os) { *os << c.what; }

class Pressed : public testing::TestWithParam<pressed_case> {};

TEST_P(Pressed, AsPeoplePressThem) {
  const pressed_case& c = GetParam();
  runtest::program_file p(c.listing);
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--text", p.path});
    test::result r = runtest::run_on(rom, args);
    bool own = rom.kind == "opense" && c.opense_shown;
    EXPECT_EQ(runtest::row_of(r.out, c.row), own ? c.opense_shown : c.shown) << r.out;
    EXPECT_EQ(r.err, own ? c.opense_err : c.err);
  }
}

INSTANTIATE_TEST_SUITE_P(Run, Pressed, testing::ValuesIn(pressed), test::case_name);

}  // namespace
