// Every kind of part, built in process and compared byte for byte with
// tapes written out by hand.
#include <gtest/gtest.h>

#include "tape_support.h"
#include "tapebuilder/options.h"

namespace {

using namespace tapetest;
using test::hex;
using test::to_hex;

struct files {
  test::temp_dir dir;
  std::string put(const std::string& name, const std::string& bytes) {
    test::write_file(dir / name, bytes);
    return (dir / name).string();
  }
};

void expect_tape(const built& b, const std::string& expected) {
  ASSERT_TRUE(b.ok) << b.messages;
  EXPECT_EQ(to_hex(b.bytes), to_hex(expected));
}

TEST(BasicPart, IsTheProgramQuorvaneConverts) {
  files f;
  std::string bas = f.put("prog.bas", "10 PRINT \"A\"\n");
  std::string image = hex("00 0A 05 00 F5 22 41 22 0D");
  std::string expected = tap({block(0x00, header(0, "hello", 9, 10, 9)), block(0xFF, image)});
  // The same 34 bytes that quorvane writes for -n hello -a 10 as TAP.
  ASSERT_EQ(to_hex(expected),
            to_hex(hex("13 00 00 00 68 65 6C 6C 6F 20 20 20 20 20 09 00 0A 00 09 00 48 0B 00 FF") + image + hex("49")));
  expect_tape(build({"-t", "1", bas + ",name=hello,autostart=10"}), expected);
  expect_tape(build({"-t", "1", "basic:" + bas + ",autostart=10,name=hello"}), expected);
}

// Saved variables go behind the program as they are, and the header's
// second parameter says where they start.
TEST(BasicPart, VariablesBehindTheProgram) {
  files f;
  std::string bas = f.put("prog.bas", "10 PRINT a\n");
  std::string vars = f.put("prog.vars", hex("61 00 00 05 00 00 80"));
  std::string image = hex("00 0A 03 00 F5 61 0D") + hex("61 00 00 05 00 00 80");
  expect_tape(build({"-t", "1", bas + ",name=v,variables=" + vars}),
              tap({block(0x00, header(0, "v", 14, 32768, 7)), block(0xFF, image)}));
  built b = build({"-t", "1", bas + ",variables=" + (f.dir / "none").string()});
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.messages, "quorvane-tape: " + (f.dir / "none").string() + ": No such file or directory\n");
}

// The program's stored bytes, as quorvane -r writes them, make the tape
// that their listing makes, under every setting the two share, and the
// tape that quorvane itself writes.
TEST(BasicPart, RawBytesMakeTheTapeTheirListingMakes) {
  files f;
  std::string bas = f.put("prog.bas", "10 PRINT a\n20 GO TO 10\n");
  std::string raw = (f.dir / "prog.bin").string();
  test::result q = test::run_quorvane({"-o", raw, "-r", bas});  // the last of -o and -r decides the form
  ASSERT_EQ(q.status, 0) << q.err;
  std::string vars = f.put("prog.vars", hex("61 00 00 05 00 00 80"));
  struct setting_case {
    const char* form;
    std::string settings;
  };
  const setting_case cases[] = {
      {"1", ""},
      {"1", ",name=hello,autostart=10"},
      {"1", ",name=\\{0}a\\,b,autostart=0,variables=" + vars},
      {"1", ",variables=" + vars + ",param2=3"},
      {"1", ",param1=40000"},
      {"2", ",autostart=20,header-pause=100,pause=0"},
  };
  for (const setting_case& c : cases) {
    built listed = build({"-t", c.form, "basic:" + bas + c.settings});
    ASSERT_TRUE(listed.ok) << listed.messages;
    expect_tape(build({"-t", c.form, "basic:" + raw + ",raw" + c.settings}), listed.bytes);
  }
  std::string out = (f.dir / "q.tap").string();
  q = test::run_quorvane({"-n", "hello", "-a", "10", "-o", out, bas});
  ASSERT_EQ(q.status, 0) << q.err;
  expect_tape(build({"-t", "1", "basic:" + raw + ",raw,name=hello,autostart=10"}), test::read_file(out));
}

// What only a header gives: an auto-start word past the editor's lines
// (LOAD starts none from 16384 up), and variables that start where the
// header says; the bytes stay as they are, a line 10000 among them.
TEST(BasicPart, HeaderWordsAsGiven) {
  files f;
  std::string program = hex("27 10 02 00 E2 0D");  // 10000 STOP
  std::string raw = f.put("p.bin", program + hex("61 00 00 05 00 00"));
  expect_tape(build({"-t", "1", "basic:" + raw + ",raw,name=hidden,param1=10000,param2=6"}),
              tap({block(0x00, header(0, "hidden", 12, 10000, 6)), block(0xFF, program + hex("61 00 00 05 00 00"))}));
  std::string bas = f.put("p.bas", "10 STOP\n");
  expect_tape(build({"-t", "1", bas + ",param1=0x8020"}),
              tap({block(0x00, header(0, "p", 6, 0x8020, 6)), block(0xFF, hex("00 0A 02 00 E2 0D"))}));
}

// Labels mode and its settings reach the converter: lines 100, 105 and
// 110, the jump to @top made GO TO 100 and the auto-start @end line 110,
// as the quorvane executable makes them with the matching options.
TEST(BasicPart, LabelsModeAsQuorvaneWithTheSameOptions) {
  files f;
  std::string bas = f.put("loop.bas", "@top: PRINT \"x\"\nGO TO @top\n@end: STOP\n");
  std::string image =
      hex("00 64 05 00 F5 22 78 22 0D  00 69 0B 00 EC 31 30 30 0E 00 00 64 00 00 0D  00 6E 02 00 E2 0D");
  std::string expected = tap({block(0x00, header(0, "loop", 30, 110, 30)), block(0xFF, image)});
  expect_tape(build({"-o", "x.tap", bas + ",labels,start=100,step=5,autostart=@end"}), expected);
  std::string out = (f.dir / "q.tap").string();
  test::result q = test::run_quorvane({"-l", "-s", "100", "-i", "5", "-a", "@end", "-n", "loop", "-o", out, bas});
  ASSERT_EQ(q.status, 0) << q.err;
  EXPECT_EQ(to_hex(test::read_file(out)), to_hex(expected));
}

TEST(CodePart, LoadsAtItsAddress) {
  files f;
  std::string code = hex("3E 02 D3 FE C9");
  std::string bin = f.put("border.bin", code);
  expect_tape(build({"-t", "1", "code:" + bin + ",at=32768"}),
              tap({block(0x00, header(3, "border", 5, 32768, 32768)), block(0xFF, code)}));
  expect_tape(build({"-t", "1", "code:" + bin + ",at=0xFFFB,name=top"}),
              tap({block(0x00, header(3, "top", 5, 65531, 32768)), block(0xFF, code)}));
  // The printer buffer, just below the system variables, is free to use.
  expect_tape(build({"-t", "1", "code:" + bin + ",at=23547"}),
              tap({block(0x00, header(3, "border", 5, 23547, 32768)), block(0xFF, code)}));
}

TEST(ScreenPart, ScreenFileAsItIs) {
  files f;
  std::string screen(6912, '\0');
  for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<char>(i * 7);
  std::string scr = f.put("title.scr", screen);
  expect_tape(build({"-t", "1", "screen:" + scr}),
              tap({block(0x00, header(3, "title", 6912, 16384, 32768)), block(0xFF, screen)}));
}

// The fixture is three cells by two at the top left of the screen; the
// attribute of each cell and its pixels are worked out by hand.
TEST(ScreenPart, PngPictureInTheSpectrumsLayout) {
  built b = build({"-t", "1", "screen:" + fixture("screen.png") + ",name=picture"});
  ASSERT_TRUE(b.ok) << b.messages;
  EXPECT_EQ(b.messages, "quorvane-tape: " + fixture("screen.png") +
                            ": warning: 1 of 768 cells needed more than two colours, or BRIGHT and plain "
                            "colours together; there each pixel took the nearer of the cell's two\n");
  std::string screen(6144, '\0');
  screen += std::string(768, '\x38');  // INK 0 PAPER 7 where the picture does not reach
  const char* attributes[2] = {"3A 71 20", "18 38 78"};
  const char* lines[2][8] = {
      {"F0 7F FF", "F0 BF FF", "F0 DF FF", "F0 EF FF", "F0 F7 00", "F0 FB 00", "F0 FD 00", "F0 FE 00"},
      {"00 FF FF", "00 FF FF", "00 FF FF", "00 FF FF", "00 FF 00", "00 FF 00", "00 FF 00", "00 FF 00"}};
  for (int row = 0; row < 2; ++row) {
    screen.replace(6144 + 32 * row, 3, hex(attributes[row]));
    // Pixel line l of character row r lies at 256 * l + 32 * r.
    for (int l = 0; l < 8; ++l) screen.replace(256 * l + 32 * row, 3, hex(lines[row][l]));
  }
  EXPECT_EQ(to_hex(b.bytes), to_hex(tap({block(0x00, header(3, "picture", 6912, 16384, 32768)), block(0xFF, screen)})));
}

struct array_case {
  const char* what;
  const char* var;
  std::string text;
  unsigned char type;
  unsigned char name;
  std::string data;
};
void PrintTo(const array_case& c, std::ostream* os) { *os << c.what; }

const array_case arrays[] = {
    {"numbers_of_each_form", "a()", "1 -1 0.5\n70000, -2.5 # and a comment\n[82 00 00 00 00]\n", 1, 0x81,
     hex("01 06 00  00 00 01 00 00  00 FF FF FF 00  80 00 00 00 00  91 08 B8 00 00  82 A0 00 00 00  "
         "82 00 00 00 00")},
    {"dimensions_given_rest_zero", "c(2,3)", "1 2", 1, 0x83,
     hex("02 02 00 03 00  00 00 01 00 00  00 00 02 00 00") + std::string(20, '\0')},
    {"characters_in_rows_padded", "b$()", "AB\nC\\\\\\{127}\n", 2, 0xC2, hex("02 02 00 03 00") + "AB C\\\x7F"},
    {"one_line_of_characters", "S$()", "HELLO\r\n", 2, 0xD3, hex("01 05 00") + "HELLO"},
    {"characters_dimensions_given", "t$(3,4)", "ab\ncdef\n", 2, 0xD4, hex("02 03 00 04 00") + "ab  cdef    "},
};

class DataPart : public testing::TestWithParam<array_case> {};

TEST_P(DataPart, ArrayAsSaveDataWritesIt) {
  const array_case& c = GetParam();
  files f;
  std::string values = f.put("values.txt", c.text);
  auto length = static_cast<unsigned>(c.data.size());
  expect_tape(build({"-t", "1", "data:" + values + ",name=table,var=" + c.var}),
              tap({block(0x00, header(c.type, "table", length, c.name << 8, 32768)), block(0xFF, c.data)}));
}

INSTANTIATE_TEST_SUITE_P(Arrays, DataPart, testing::ValuesIn(arrays), test::case_name);

TEST(HeaderlessPart, FlagAsGivenOr255) {
  files f;
  std::string bin = f.put("raw.bin", "xyz");
  expect_tape(build({"-t", "1", "headerless:" + bin + ",flag=0x42", "headerless:" + bin}),
              tap({block(0x42, "xyz"), block(0xFF, "xyz")}));
}

// Text and archive info lead the tape; pause= sets the pause after the
// part's last block only.
TEST(TzxTape, DescriptionArchiveInfoAndPauses) {
  files f;
  std::string bin = f.put("c.bin", "\xC9");
  built b = build({"-d", "Loader and code", "--title", "Game", "--author", "Me", "--year", "1984",
                   "code:" + bin + ",at=40000,pause=500", "headerless:" + bin + ",pause=0"});
  // Three fields, each an identifier (0 title, 2 author, 3 year), a length and the text.
  std::string archive = "\x03" + std::string("\x00\x04Game", 6) + "\x02\x02Me" +
                        "\x03\x04"
                        "1984";
  std::string expected = tzx_start() +
                         "\x30\x0F"
                         "Loader and code" +
                         "\x32" + word(static_cast<unsigned>(archive.size())) + archive +
                         tzx_block(block(0x00, header(3, "c", 1, 40000, 32768))) + tzx_block(block(0xFF, "\xC9"), 500) +
                         tzx_block(block(0xFF, "\xC9"), 0);
  expect_tape(b, expected);
}

// One BASIC part with quorvane's description is the TZX file that quorvane
// writes: the text block, then header and data at the standard pause.
TEST(TzxTape, OneBasicPartIsQuorvanesOwnTzx) {
  files f;
  std::string bas = f.put("hello.bas", "10 PRINT \"A\"\n");
  std::string text = "\"hello\" created by Quorvane 1.1c";
  std::string expected = tzx_start() + "\x30" + static_cast<char>(text.size()) + text +
                         tzx_block(block(0x00, header(0, "hello", 9, 10, 9))) +
                         tzx_block(block(0xFF, hex("00 0A 05 00 F5 22 41 22 0D")));
  expect_tape(build({"-d", text, bas + ",autostart=10"}), expected);
  std::string out = (f.dir / "q.tzx").string();
  test::result q = test::run_quorvane({"-n", "hello", "-a", "10", "-o", out, bas});
  ASSERT_EQ(q.status, 0) << q.err;
  EXPECT_EQ(to_hex(test::read_file(out)), to_hex(expected));
}

TEST(Names, LongerThanTenAreCutWithAWarning) {
  files f;
  std::string bin = f.put("averylongname.bin", "\xC9");
  built b = build({"-t", "1", "code:" + bin + ",at=40000", "code:" + bin + ",at=40000,name=Elevenchars",
                   "code:" + bin + ",at=40000,name=two\nlines\tand more"});
  ASSERT_TRUE(b.ok) << b.messages;
  EXPECT_EQ(b.messages,
            "quorvane-tape: " + bin + ": warning: name \"averylongname\" cut to 10 characters: \"averylongn\"\n" +
                "quorvane-tape: " + bin + ": warning: name \"Elevenchars\" cut to 10 characters: \"Elevenchar\"\n" +
                "quorvane-tape: " + bin +
                ": warning: name \"two\\{10}lines\\{9}and more\" cut to 10 characters: \"two\\{10}lines\\{9}\"\n");
  EXPECT_EQ(to_hex(b.bytes),
            to_hex(tap({block(0x00, header(3, "averylongn", 1, 40000, 32768)), block(0xFF, "\xC9"),
                        block(0x00, header(3, "Elevenchar", 1, 40000, 32768)), block(0xFF, "\xC9"),
                        block(0x00, header(3, "two\nlines\t", 1, 40000, 32768)), block(0xFF, "\xC9")})));
}

struct form_case {
  const char* what;
  std::vector<std::string> args;
  const char* name;
  bool tap;
};
void PrintTo(const form_case& c, std::ostream* os) { *os << c.what; }

const form_case forms[] = {
    {"default_tzx_named_after_first_part", {"dir/game.bas", "code:x.bin,at=32768"}, "game.tzx", false},
    {"t1_names_it_tap", {"-t", "1", "game.bas"}, "game.tap", true},
    {"tap_ending_any_case", {"-o", "out.TaP", "game.bas"}, "out.TaP", true},
    {"other_ending_tzx", {"-o", "out.bin", "game.bas"}, "out.bin", false},
    {"t_fixes_the_form", {"-t", "2", "-o", "out.tap", "game.bas"}, "out.tap", false},
    {"t_after_o_too", {"-o", "out.tzx", "-t", "1", "game.bas"}, "out.tzx", true},
};

class OutputForm : public testing::TestWithParam<form_case> {};

TEST_P(OutputForm, FollowsTheName) {
  std::vector<std::string> words{"quorvane-tape"};
  words.insert(words.end(), GetParam().args.begin(), GetParam().args.end());
  std::vector<std::string_view> args(words.begin(), words.end());
  auto o = quorvane::tapebuilder::parse_options(args);
  EXPECT_EQ(quorvane::tapebuilder::output_name(o), GetParam().name);
  EXPECT_EQ(quorvane::tapebuilder::output_form_of(o) == quorvane::output_form::tap, GetParam().tap);
}

INSTANTIATE_TEST_SUITE_P(Names, OutputForm, testing::ValuesIn(forms), test::case_name);

// Every spelling of an option reads as its letter does: a long name, a
// value glued on or after "=", letters grouped; -x takes the two words
// behind it whatever they say, and after "--" every word is a part.
struct spelling_case {
  const char* what;
  std::vector<std::string> args, same_as;
};
void PrintTo(const spelling_case& c, std::ostream* os) { *os << c.what; }

const spelling_case spellings[] = {
    {"long_names", {"--output", "o.tap", "--form", "1", "p.bas"}, {"-o", "o.tap", "-t", "1", "p.bas"}},
    {"values_glued_on", {"-oo.tap", "-t1", "p.bas"}, {"-o", "o.tap", "-t", "1", "p.bas"}},
    {"values_after_equals", {"--output=o.tap", "--form=1", "p.bas"}, {"-o", "o.tap", "-t", "1", "p.bas"}},
    {"options_after_the_parts", {"p.bas", "-o", "o.tap"}, {"-o", "o.tap", "p.bas"}},
    {"extract_long", {"--extract", "t.tap", "d"}, {"-x", "t.tap", "d"}},
    {"extract_tape_after_equals", {"--extract=t.tap", "d"}, {"-x", "t.tap", "d"}},
    {"extract_tape_glued_on", {"-xt.tap", "d"}, {"-x", "t.tap", "d"}},
    {"force_grouped_with_extract", {"-fx", "t.tap", "d"}, {"--force", "-x", "t.tap", "d"}},
    {"extract_takes_words_that_look_like_options", {"-x", "-o", "--"}, {"--extract=-o", "--"}},
    {"dash_dash_ends_the_options", {"--", "-t.bas"}, {"basic:-t.bas"}},
};

class Spelling : public testing::TestWithParam<spelling_case> {};

std::string read_as(const std::vector<std::string>& words) {
  auto o = quorvane::tapebuilder::parse_options(words);
  std::string s = "o=" + o.output + " t=" + (o.fixed_form ? std::to_string(int(*o.fixed_form)) : "-") +
                  " x=" + std::to_string(o.extract) + ":" + o.tape + ":" + o.dir + " f=" + std::to_string(o.force);
  for (const auto& p : o.parts) s += " part=" + p.file;
  return s;
}

TEST_P(Spelling, ReadsAsTheLetters) { EXPECT_EQ(read_as(GetParam().args), read_as(GetParam().same_as)); }

INSTANTIATE_TEST_SUITE_P(Options, Spelling, testing::ValuesIn(spellings), test::case_name);

// Warnings name the file and let the build go on.
TEST(Warnings, ConverterWarningsAndCodeOverTheProgram) {
  files f;
  std::string bas = f.put("l.bas", "10 PRINT \"\\v\"\n");  // \v names nothing
  std::string bin = f.put("c.bin", "\xC9\xC9");
  built b = build({"-t", "1", bas, "code:" + bin + ",at=23760", "code:" + bin + ",at=23764"});
  ASSERT_TRUE(b.ok) << b.messages;
  // The program is 10 PRINT "v": 4 bytes of record and 5 of body, 23755 to 23763.
  EXPECT_EQ(b.messages, bas + ":1:1: warning: unknown escape `v', inserting literally\n" + "quorvane-tape: " + bin +
                            ": warning: 2 bytes at 23760 load over the BASIC program (23755 to 23763) while it runs\n");
}

// "-o -" writes the tape to standard output, and nothing else goes there.
TEST(CommandLine, TapeToStandardOutput) {
  files f;
  std::string bin = f.put("c.bin", "\xC9");
  test::result r = run_tape({"-t", "1", "-o", "-", "code:" + bin + ",at=40000"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(to_hex(r.out), to_hex(tap({block(0x00, header(3, "c", 1, 40000, 32768)), block(0xFF, "\xC9")})));
}

}  // namespace
