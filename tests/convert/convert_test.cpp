// The library's public interface: a listing converted in memory or from a
// stream, warnings and errors as the binary prints them, the observer of
// lines, one line translated on its own, and conversions that never meet.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "quorvane/quorvane.h"
#include "support/process.h"

using namespace test;

namespace {

// Built from the iterator pair, the string keeps zero bytes, which fill much of a converted
// program.
std::string text_of(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

// Each line brings something the image below has to show: plain text behind REM, escapes inside
// and outside a string, and a function with its parameter, a fraction and a jump. The \{300} gives
// the one warning expected; it is stored as 300 - 256 = 44, the comma 2C.
const std::string program =
    "10 REM colours\n"
    "20 PRINT \"\\#2red\\|inv\";\\{300}\n"
    "30 DEF FN s(x)=x*x: PRINT FN s(1.5): GO TO 10\n";

// The program's line records: number (high byte first), body length, body.
const std::string image =
    hex("00 0A 09 00 EA 63 6F 6C 6F 75 72 73 0D"  // 10 REM colours
        // 20 PRINT "INK 2 red INVERSE 1 inv INK 0 INVERSE 0";, (300 kept to 8 bits)
        "00 14 14 00 F5 22 10 02 72 65 64 14 01 69 6E 76 10 00 14 00 22 3B 2C 0D"
        // 30 DEF FN s(x)=x*x: PRINT FN s(1.5): GO TO 10, the hidden numbers behind
        // the digits and the slot of x
        "00 1E 29 00 CE 73 28 78 0E 00 00 00 00 00 29 3D 78 2A 78 3A F5 A8 73 28 31 2E 35 0E 81 40 00 00 00 29 3A"
        "EC 31 30 0E 00 00 0A 00 00 0D");
// The header: Program, the name cut to 10, length 82, LINE 30, variables
// at 82; then its checksum.
const std::string header = hex("00 00 73 71 75 61 72 65 73 20 61 6E 52 00 1E 00 52 00 43");
// The tape's data block: the flag byte FF, the 82 bytes of the image, and a checksum that is the
// XOR of the flag and all of them. A change to the image therefore needs a new last byte here, and
// new lengths and checksum in the header if its size changes. These strings are built from one
// another when the program starts, in the order they are written, so each has to stay below those
// it uses.
const std::string data = "\xFF" + image + "\x4A";
// Each block is led by its length, low byte first, counting flag and checksum: 13 00 is 19 for the
// header, 54 00 is 82 + 2 = 84 for the data.
const std::string tap = hex("13 00") + header + hex("54 00") + data;
// The same two blocks in the other container. The 25 in front of the description is its length, 37
// bytes, so it has to change with the name or the version in that text.
const std::string tzx = "ZXTape!\x1A\x01\x0D" + hex("30 25") + "\"squares an\" created by Quorvane 1.1c" +
                        hex("10 B8 0B 13 00") + header + hex("10 B8 0B 54 00") + data;

// Each form is converted twice, by the library in memory and by the binary through its options,
// and both have to give the same bytes and the same warning.
TEST(Convert, GivesTheSpectrumsBytesAsTheBinaryDoes) {
  // At least one entry has to spell out std::tuple, as the element type of the list is deduced
  // from it and the bare braces follow.
  for (auto [form, flag, bytes] : {std::tuple{quorvane::output_form::raw, "0", image},
                                   {quorvane::output_form::tap, "1", tap},
                                   {quorvane::output_form::tzx, "2", tzx}}) {
    quorvane::settings how;
    how.form = form;
    // Longer than a tape name can be: the header and the TZX description above hold only "squares
    // an".
    how.name = "squares and more";
    how.autostart = 30;
    std::string warnings;
    // The callback gathers the warnings as they would be printed, to be compared with the binary's
    // error stream further down.
    quorvane::conversion c =
        quorvane::convert(program, how, [&](const quorvane::message& m) { warnings += printed(m); });
    ASSERT_TRUE(c.ok) << printed(c.error);
    EXPECT_EQ(to_hex(text_of(c.output)), to_hex(bytes)) << flag;
    // The program member holds the bare line records in each of the three forms; only the output
    // is wrapped for tape.
    EXPECT_EQ(to_hex(text_of(c.program)), to_hex(image));
    EXPECT_EQ(warnings, "line 2: {Ascii}=300 [300] value too big !!! \n");
    EXPECT_EQ(c.autostart, 30);
    // The options repeat the settings above, with "-" for both output and input so that no file is
    // needed. The bytes then fill standard output, which is why the closing "Compiled." is looked
    // for in the error stream.
    result r = run_quorvane({"-t", flag, "-n", "squares and more", "-a", "30", "-o", "-", "-"}, program);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(to_hex(r.out), to_hex(bytes)) << flag;
    EXPECT_EQ(r.err, warnings + "\"-\" : Compiled.\n");
  }
}

TEST(Convert, WarningsCarryTheirLine) {
  std::vector<quorvane::message> got;
  quorvane::conversion c = quorvane::convert("10 PRINT \"\\v\"\n\n20 PRINT \"\\{999}\"\n", {},
                                             [&](const quorvane::message& m) { got.push_back(m); });
  ASSERT_TRUE(c.ok);
  // Checked with ASSERT because got[0] and got[1] are read next.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].line, 1);
  EXPECT_EQ(got[0].kind, quorvane::severity::warning);
  EXPECT_EQ(got[0].code, quorvane::message_code::unknown_escape);
  EXPECT_EQ(got[0].text, "unknown escape `v', inserting literally");
  EXPECT_EQ(printed(got[0]), "line 1: warning: unknown escape `v', inserting literally\n");
  EXPECT_EQ(got[1].line, 3);
  EXPECT_EQ(got[1].kind, quorvane::severity::warning);
  EXPECT_EQ(got[1].code, quorvane::message_code::character_code_too_big);
  EXPECT_EQ(got[1].text, "{Ascii}=999 [999] value too big !!!");
  EXPECT_EQ(printed(got[1]), "line 3: {Ascii}=999 [999] value too big !!! \n");
}

// A program's own message is printed as it was given.
TEST(Message, OfNoCodeIsPrintedWhole) {
  EXPECT_EQ(printed(quorvane::message{0, "quorvane-x: f: No such file\n"}), "quorvane-x: f: No such file\n");
  // Neither the line number 4 nor a newline is added to a message without a code.
  EXPECT_EQ(printed(quorvane::message{4, "quorvane-x: odd"}), "quorvane-x: odd");
}

// A line of 0 marks an error that belongs to no line of the listing, such as a setting out of
// range. The what member becomes the test's name unchanged, so it may hold only letters, digits
// and underscores.
struct failure_case {
  const char* what;
  std::string listing;
  quorvane::settings how;
  int line;
  quorvane::message_code code;
  std::string text;  // as printed
};

// Lines are numbered from start in steps of step: labels_from(10, 2) gives 10, 12, 14. Values out
// of range are passed on as they are, since some cases test that they are refused.
quorvane::settings labels_from(int start, int step) {
  quorvane::settings s;
  s.labels = true;
  s.label_start = start;
  s.label_step = step;
  return s;
}

// The two settings are kept independent so that a case can ask for an auto-start label while
// labels mode is off, which is an error of its own.
quorvane::settings with_label(std::string label, bool labels) {
  quorvane::settings s;
  s.autostart_label = std::move(label);
  s.labels = labels;
  return s;
}

class Failure : public testing::TestWithParam<failure_case> {};

// The message is checked both in its parts and as printed, and a failed conversion must leave no
// output behind.
TEST_P(Failure, CarriesTheMessageAsPrinted) {
  quorvane::conversion c = quorvane::convert(GetParam().listing, GetParam().how);
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.error.line, GetParam().line);
  EXPECT_EQ(c.error.code, GetParam().code);
  EXPECT_EQ(c.error.kind, quorvane::severity::error);
  EXPECT_EQ(printed(c.error), GetParam().text);
  EXPECT_TRUE(c.output.empty());
}

using code = quorvane::message_code;

INSTANTIATE_TEST_SUITE_P(
    Cases, Failure,
    testing::Values(
        failure_case{"line_error",
                     "10 PRINT\n# c\n5 STOP\n",
                     {},
                     3,
                     code::line_number_not_ascending,
                     "line 3: line no. not greater than previous one\n"},
        failure_case{"translation_error", "10 PRINT BIN 2\n", {}, 1, code::bad_bin_number, "line 1: bad BIN number\n"},
        failure_case{"bad_hex", "10 PRINT BIN 0xg\n", {}, 1, code::bad_hex_number, "line 1: bad BIN 0x... number\n"},
        failure_case{"number_too_big",
                     "10 PRINT 1e39\n",
                     {},
                     1,
                     code::number_out_of_range,
                     "line 1: exponent out of range (number too big)\n"},
        failure_case{"unnumbered", "\n  PRINT\n", {}, 2, code::missing_line_number, "line 2: missing line number\n"},
        failure_case{"continued_at_end",
                     "10 PRINT \\",
                     {},
                     1,
                     code::input_ends_in_continuation,
                     "line 1: input ends inside a continued line\n"},
        failure_case{"undefined_label", "GO TO @x\n", labels_from(10, 2), 1, code::undefined_label,
                     "line 1: undefined label\n"},
        failure_case{"generated_too_big", "PRINT\nPRINT\n", labels_from(9999, 1), 0,
                     code::generated_line_number_too_big, "Generated line number is >9999 - try using `-s 1 -i 1'\n"},
        failure_case{"run_error", "@a: PRINT\n", with_label("b", true), 0, code::undefined_autostart_label,
                     "Auto-start label is undefined\n"},
        failure_case{"label_without_labels_mode", "10 PRINT\n", with_label("b", false), 0,
                     code::autostart_label_without_labels, "Auto-start label specified, but not using labels!\n"},
        failure_case{"step_out_of_range", "PRINT\n", labels_from(10, 0), 0, code::label_step_out_of_range,
                     "Label line incr. must be in the range 1 to 1000.\n"},
        failure_case{"start_out_of_range", "PRINT\n", labels_from(10000, 1), 0, code::label_start_out_of_range,
                     "Label start line must be in the range 0 to 9999.\n"},
        failure_case{"label_too_long", "PRINT\n", with_label("seventeen_chars_x", true), 0,
                     code::autostart_label_too_long, "Auto-start label too long\n"}),
    [](const auto& test) { return std::string(test.param.what); });

// 10000 is the first value past the range; the listing itself is valid, so only the setting can be
// at fault.
TEST(Convert, AutostartOutOfRangeIsRefused) {
  quorvane::settings how;
  how.autostart = 10000;
  quorvane::conversion c = quorvane::convert("10 STOP\n", how);
  EXPECT_EQ(printed(c.error), "Auto-start line must be in the range 0 to 9999.\n");
}

// A stream is read a piece at a time; labels mode seeks back to its start.
TEST(Convert, FromAStream) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const std::string listing = "@top: PRINT 1\nGO TO @top\n";
  std::fwrite(listing.data(), 1, listing.size(), f);
  // Writing leaves the position at the end of the file, where the converter would find nothing to
  // read.
  std::rewind(f);
  quorvane::conversion c = quorvane::convert(f, "listing", labels_from(10, 2));
  // The stream stays the caller's to close. It is closed ahead of the ASSERT, which would
  // otherwise leave the function with it open.
  std::fclose(f);
  ASSERT_TRUE(c.ok) << printed(c.error);
  EXPECT_EQ(to_hex(text_of(c.program)),
            "00 0A 09 00 F5 31 0E 00 00 01 00 00 0D 00 0C 0A 00 EC 31 30 0E 00 00 0A 00 00 0D");
}

// In a TAP the name starts at offset 4, behind two bytes of length, the flag and the type. An
// empty listing is enough, as the header is written all the same.
TEST(Convert, NameIsCutToTenBytes) {
  quorvane::settings how;
  how.form = quorvane::output_form::tap;
  how.name = "abcdefghijklmnop";
  std::string tape = text_of(quorvane::convert("", how).output);
  EXPECT_EQ(tape.substr(4, 10), "abcdefghij");
}

TEST(WriteTape, IsTheConvertersOutput) {
  quorvane::settings how;
  how.form = quorvane::output_form::tzx;
  how.name = "x";
  how.autostart = 0;
  quorvane::conversion c = quorvane::convert(program, how);
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(quorvane::write_tape(c.program, how.form, "x", 0), c.output);
}

// Observing lines: the body, where each byte came from, and the physical
// lines of a continued line.
TEST(LineObserver, ReportsBodiesAndOrigins) {
  std::vector<std::string> seen;
  quorvane::line_observer lines;
  // Writes each line as its number, its text behind the number, then every byte of the body with
  // its origin in front, and last the physical pieces as @offset:line. Bytes outside printable
  // ASCII, such as tokens and ENTER, become '#'. Thus "3#" is a token that came from offset 3, and
  // "9a" the letter a from offset 9.
  lines.on_line = [&](const quorvane::line_report& r) {
    std::string s = std::to_string(r.number) + " [" + std::string(r.text.substr(r.text_start)) + "]";
    // body and origin run in parallel, one origin to each byte.
    for (std::size_t i = 0; i < r.body.size(); ++i)
      s +=
          " " + std::to_string(r.origin[i]) + (r.body[i] >= 0x20 && r.body[i] < 0x7F ? std::string(1, r.body[i]) : "#");
    for (const auto& p : r.pieces) s += " @" + std::to_string(p.offset) + ":" + std::to_string(p.line);
    seen.push_back(s);
  };
  quorvane::conversion c = quorvane::convert("10 PRINT a\n# skipped\n20 GO TO 1\\\n0\n", {}, {}, lines);
  ASSERT_TRUE(c.ok);
  // The comment line is not reported, so three logical lines give two reports.
  ASSERT_EQ(seen.size(), 2u);
  // PRINT's token comes from its P; a stands at 9; ENTER at the end.
  EXPECT_EQ(seen[0], "10 [PRINT a] 3# 9a 10# @0:1");
  // The continued line: "10" is read from two physical lines, the 0 from
  // line 4, which takes the backslash's place at offset 10 of the joined
  // text.  The hidden form stands for the number's first digit.
  EXPECT_EQ(seen[1], "20 [GO TO 10] 3# 91 100 9# 9# 9# 9# 9# 9# 11# @0:3 @10:4");
}

TEST(LineObserver, LabelReferencesPointAtTheirAt) {
  std::vector<std::uint16_t> origins;
  quorvane::line_observer lines;
  // With numbers from 10 in steps of 2, the line that holds the reference is 12; the other is
  // passed over.
  lines.on_line = [&](const quorvane::line_report& r) {
    if (r.number == 12) origins.assign(r.origin.begin(), r.origin.end());
  };
  quorvane::conversion c =
      quorvane::convert("@sixteen_chars_xx: STOP\nGO TO @sixteen_chars_xx: PRINT\n", labels_from(10, 2), {}, lines);
  // The label has 16 characters, so with its '@' the reference covers offsets 6 to 22 and the ':'
  // stands at 23, although only two digits are stored for it. Origins count in the text as typed,
  // not as replaced.
  ASSERT_TRUE(c.ok) << printed(c.error);
  // GO TO, then the two digits of 10 and its form from the '@' at 6, then
  // ':' and PRINT behind the reference as typed, and ENTER.
  EXPECT_EQ(origins, (std::vector<std::uint16_t>{0, 6, 6, 6, 6, 6, 6, 6, 6, 23, 25, 30}));
}

// Setting on_line_error makes the conversion carry on behind a bad line instead of ending at the
// first. A refused line goes to on_line_error and not to on_line, so of the six lines only 30 and
// 40 are reported.
TEST(LineObserver, KeepGoingReportsEveryLineError) {
  std::vector<std::string> errors;
  std::vector<int> numbers;
  quorvane::line_observer lines;
  lines.on_line = [&](const quorvane::line_report& r) { numbers.push_back(r.number); };
  lines.on_line_error = [&](const quorvane::message& m) { errors.push_back(printed(m)); };
  std::string listing =
      "10 PRINT BIN 2\nPRINT\n20 PRINT \"" + std::string(3000, 'x') + "\"\n30 STOP\n25 STOP\n40 GO TO 1\n";
  quorvane::conversion c = quorvane::convert(listing, {}, {}, lines);
  // The result is still ok here, so a caller that sets on_line_error has to learn of errors from
  // the callback.
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(errors, (std::vector<std::string>{"line 1: bad BIN number\n", "line 2: missing line number\n",
                                              "line 3: line too big for input buffer\n",
                                              "line 5: line no. not greater than previous one\n"}));
  EXPECT_EQ(numbers, (std::vector<int>{30, 40}));
}

TEST(LineObserver, KeepGoingInLabelsModeReportsEachErrorOnce) {
  std::vector<std::string> errors;
  quorvane::line_observer lines;
  lines.on_line = [](const quorvane::line_report&) {};
  lines.on_line_error = [&](const quorvane::message& m) { errors.push_back(printed(m)); };
  quorvane::convert("@a: PRINT\n@a: STOP\n@b PRINT\nGO TO @c\n", labels_from(10, 2), {}, lines);
  // The whole list is compared, so an error reported a second time fails the test just as a
  // missing one does.
  EXPECT_EQ(errors, (std::vector<std::string>{"line 2: attempt to redefine label\n",
                                              "line 3: incomplete token definition\n", "line 4: undefined label\n"}));
}

TEST(TranslateLine, GivesBodyAndOrigins) {
  quorvane::translated_line t = quorvane::translate_line("  PRINT 12;\"\\::\"");
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(to_hex(text_of(t.body)), "F5 31 32 0E 00 00 0C 00 00 3B 22 8F 22 0D");
  // The leading spaces give no bytes but still count: PRINT's token comes from offset 2. The
  // hidden form's six bytes all point at the 1 of 12, at 8, and the three characters of the block
  // graphic become one byte with origin 12, which leaves the closing quote at 15.
  EXPECT_EQ(t.origin, (std::vector<std::uint16_t>{2, 8, 9, 8, 8, 8, 8, 8, 8, 10, 11, 12, 15, 16}));
  // The second argument is the line number that an error message will carry.
  t = quorvane::translate_line("PRINT \\'x", 7);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(printed(t.error), "line 7: invalid block graphics escape\n");
  // The two lengths stand on either side of the limit: 2029 bytes of text are still taken, 2030
  // are refused.
  EXPECT_FALSE(quorvane::translate_line(std::string(2030, 'x')).ok);
  EXPECT_TRUE(quorvane::translate_line(std::string(2029, 'x')).ok);
}

// Conversions keep their state apart: one after the other, and at once on
// several threads, they give what one conversion alone gives.
TEST(Reentrancy, ConversionsNeverMeet) {
  quorvane::settings numbered, labels = labels_from(100, 10);
  numbered.form = labels.form = quorvane::output_form::tap;
  const std::string labelled = "@top: PRINT \"\\#1x\"\nLET a=1.5: GO TO @top\n";
  // One result of each kind is kept as the measure for all later ones. The two listings differ in
  // mode and content, so anything left over from one would show in the other.
  const auto first = quorvane::convert(program, numbered).output;
  const auto second = quorvane::convert(labelled, labels).output;
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // The order is numbered, labels, numbered, labels, so each conversion is repeated with one of
  // the other kind in between.
  EXPECT_EQ(quorvane::convert(program, numbered).output, first);
  EXPECT_EQ(quorvane::convert(labelled, labels).output, second);

  // Sized in full before a thread starts: each thread writes only its own element and the vector
  // never grows, so no lock is needed.
  std::vector<std::vector<unsigned char>> got(8);
  std::vector<std::thread> threads;
  // i is captured by value because the loop goes on changing it; the rest is shared by reference
  // and stays alive until the join below. Even threads convert the numbered program, odd ones the
  // labelled, four of each at once.
  for (std::size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&, i] {
      // Every round overwrites the one before, so the comparison at the end sees the result of the
      // last.
      for (int round = 0; round < 20; ++round)
        got[i] = i % 2 ? quorvane::convert(labelled, labels).output : quorvane::convert(program, numbered).output;
    });
  // The results may be read only after every thread has ended, and a std::thread destroyed without
  // being joined would end the process.
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], i % 2 ? second : first) << "thread " << i;
}

}  // namespace
