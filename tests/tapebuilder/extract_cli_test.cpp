// -x through the executable and rebuild.sh through sh: a tape as the
// published ones are (TZX 1.10, pauses of their own, a header with stray
// bytes), names of any bytes, the directory rules and the script's way to
// quorvane-tape.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tape_support.h"
#include "core/diag.h"
#include "tapebuilder/part_word.h"
#include "media/png.h"

namespace {

using namespace tapetest;
namespace fs = std::filesystem;

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// sh DIR/rebuild.sh, started in from, with QUORVANE_TAPE as given.
test::result rebuild(const fs::path& from, const std::string& dir, const std::string& quorvane_tape) {
  return test::run_program("/bin/sh", {"-c", "cd \"$1\" && QUORVANE_TAPE=\"$2\" sh \"$3\"/rebuild.sh", "sh",
                                       from.string(), quorvane_tape, dir});
}

// The parts of rebuild.sh, one a line, as the shell gives them to
// quorvane-tape: the script run with a stand-in that prints its words.
std::string script_words(const fs::path& parts) {
  test::write_file(parts / "words.sh", "#!/bin/sh\nfor w; do printf '%s\\n' \"$w\"; done\n");
  fs::permissions(parts / "words.sh", fs::perms::owner_all);
  test::result r = rebuild(parts, ".", (parts / "words.sh").string());
  EXPECT_EQ(r.status, 0) << r.err;
  fs::remove(parts / "words.sh");
  return r.out;
}

std::string bytes_from(unsigned length, unsigned seed) {
  std::string b;
  for (unsigned k = 0; k < length; ++k) b += static_cast<char>((k * 7 + seed) & 0xFF);
  return b;
}

// A tape as most published ones are: a TZX of version 1.10 of standard
// blocks only, pauses of 1000 ms behind the headers and 1000 or 2000 ms
// behind the data, and a SCREEN$ header whose unused parameter holds what
// the workspace held when it was saved.
std::string published_tape(const test::temp_dir& d) {
  test::write_file(d / "loader.bas",
                   "10 BORDER 0: LOAD \"\" SCREEN$: LOAD \"\" CODE: LOAD \"\" CODE: LOAD \"\" CODE: LOAD \"\" "
                   "CODE: RANDOMIZE USR 32768\n");
  test::result q = test::run_quorvane({"-t", "0", "-o", (d / "loader.bin").string(), (d / "loader.bas").string()});
  EXPECT_EQ(q.status, 0) << q.err;
  std::string program = test::read_file(d / "loader.bin");
  auto n = static_cast<unsigned>(program.size());
  auto pair = [](const std::string& head, const std::string& data, unsigned pause) {
    return tzx_block(block(0, head), 1000) + tzx_block(block(0xFF, data), pause);
  };
  return std::string("ZXTape!\x1A\x01\x0A", 10) + pair(header(0, "loader", n, 10, n), program, 1000) +
         pair(header(3, "title", 6912, 16384, 0x5CCB), bytes_from(6912, 1), 2000) +
         pair(header(3, "game", 5, 32768, 32768), test::hex("3E 02 D3 FE C9"), 2000) +
         pair(header(3, "levels", 300, 40000, 32768), bytes_from(300, 2), 1000) +
         pair(header(3, "udg", 168, 65368, 32768), bytes_from(168, 3), 1000) +
         pair(header(3, "music", 1024, 49152, 32768), bytes_from(1024, 4), 2000);
}

TEST(PublishedTape, EveryPairItsNamedPartAndTheRebuildExact) {
  test::temp_dir d;
  test::write_file(d / "pub.tzx", published_tape(d));
  test::result x = run_tape({"-x", (d / "pub.tzx").string(), (d / "parts").string()});
  EXPECT_EQ(x.status, 0) << x.err;
  EXPECT_EQ(x.err, "");
  std::set<std::string> expected{"loader.bas",    "title.scr",       "game-32768.bin", "levels-40000.bin",
                                 "udg-65368.bin", "music-49152.bin", "rebuild.sh"};
  if (quorvane::media::png_supported()) expected.insert("title.png");
  EXPECT_EQ(names_in(d / "parts"), expected);
  EXPECT_EQ(test::read_file(d / "parts" / "game-32768.bin"), test::hex("3E 02 D3 FE C9"));
  EXPECT_EQ(test::read_file(d / "parts" / "title.scr"), bytes_from(6912, 1));
  EXPECT_EQ(script_words(d / "parts"),
            "-o\npub.tzx\n-t\n2\n--tzx-version\n1.10\n--\n"
            "basic:loader.bas,name=loader,autostart=10,header-pause=1000,pause=1000\n"
            "screen:title.scr,name=title,param2=23755,header-pause=1000,pause=2000\n"
            "code:game-32768.bin,at=32768,name=game,header-pause=1000,pause=2000\n"
            "code:levels-40000.bin,at=40000,name=levels,header-pause=1000,pause=1000\n"
            "code:udg-65368.bin,at=65368,name=udg,header-pause=1000,pause=1000\n"
            "code:music-49152.bin,at=49152,name=music,header-pause=1000,pause=2000\n");

  // QUORVANE_TAPE as a path relative to where the script is started.
  fs::path relative = fs::relative(QUORVANE_TAPE_BIN, d.path);
  test::result again = rebuild(d.path, "parts", relative.string());
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(test::to_hex(test::read_file(d / "parts" / "pub.tzx")), test::to_hex(test::read_file(d / "pub.tzx")));
}

// A loader made as protection schemes made them: two lines numbered 0 (a
// POKE renumbers them; the editor makes no such program), machine code in
// the first line's REM, and a RANDOMIZE USR whose digits say 0 and whose
// hidden form says 23760, where the code starts.  No listing gives it
// back: the listing is there to read, the program goes to loader.bin as a
// raw BASIC part with its name and auto-start line, and the rebuild is
// exact.
TEST(ProgramNoListingGives, ANamedRawPartAndAnExactRebuild) {
  test::temp_dir d;
  std::string program = test::hex("00 00 07 00 EA 3E 02 D3 FE C9 0D") +          // 0 REM LD A,2: OUT (254),A: RET
                        test::hex("00 00 0A 00 F9 C0 30 0E 00 00 D0 5C 00 0D");  // 0 RANDOMIZE USR 0, hiding 23760
  auto length = static_cast<unsigned>(program.size());
  std::string tape = tzx_start() + tzx_block(block(0, header(0, "loader", length, 0, length)), 1000) +
                     tzx_block(block(0xFF, program)) + tzx_block(block(0, header(3, "code", 1, 40000, 32768))) +
                     tzx_block(block(0xFF, "\xC9"));
  test::write_file(d / "p.tzx", tape);
  test::result x = run_tape({"-x", (d / "p.tzx").string(), (d / "parts").string()});
  EXPECT_EQ(x.status, 0) << x.err;
  EXPECT_EQ(x.err, "quorvane-tape: " + (d / "parts" / "loader.bas").string() +
                       ": warning: does not give the program back exactly (25 bytes); it is there to read, and the "
                       "rebuild takes the program from loader.bin\n");
  EXPECT_EQ(names_in(d / "parts"), (std::set<std::string>{"loader.bas", "loader.bin", "code-40000.bin", "rebuild.sh"}));
  EXPECT_EQ(test::to_hex(test::read_file(d / "parts" / "loader.bin")), test::to_hex(program));
  EXPECT_EQ(test::read_file(d / "parts" / "loader.bas").rfind("# quorvane -n loader -a 0", 0), 0u);
  EXPECT_EQ(script_words(d / "parts"),
            "-o\np.tzx\n-t\n2\n--\n"
            "basic:loader.bin,raw,name=loader,autostart=0,header-pause=1000\n"
            "code:code-40000.bin,at=40000,name=code\n");
  test::result again = rebuild(d.path, "parts", QUORVANE_TAPE_BIN);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(test::to_hex(test::read_file(d / "parts" / "p.tzx")), test::to_hex(tape));
}

// Names of any bytes a header holds come back through the script as they
// were: the part word escapes them, the shell word quotes the rest.
struct name_case {
  const char* what;
  std::string name;
  std::string part;  // the part word rebuild.sh gives for the code part
};
void PrintTo(const name_case& c, std::ostream* os) { *os << c.what; }

const name_case names[] = {
    {"parenthesis", "a(b", "code:a_b-40000.bin,at=40000,name=a(b"},
    {"parentheses_and_comma", "f(1,2)", "code:f_1_2_-40000.bin,at=40000,name=f(1\\,2)"},
    {"equals", "x=1", "code:x_1-40000.bin,at=40000,name=x=1"},
    {"quotes", "it's \"q\"", "code:it_s__q_-40000.bin,at=40000,name=it's \"q\""},
    {"backslash_and_brace", "a\\{65}", "code:a__65_-40000.bin,at=40000,name=a\\\\{65}"},
    {"line_feed", "a\nb", "code:a_b-40000.bin,at=40000,name=a\\{10}b"},
    {"nul_and_control", std::string("\0\x10z", 3), "code:__z-40000.bin,at=40000,name=\\{0}\\{16}z"},
    {"above_127", "\x80\xA5\xFF", "code:___-40000.bin,at=40000,name=\\{128}\\{165}\\{255}"},
    {"spaces_inside_and_in_front", "  a b", "code:__a_b-40000.bin,at=40000,name=  a b"},
    {"none_but_spaces", "", "code:unnamed-40000.bin,at=40000,name="},
};

class AnyName : public testing::TestWithParam<name_case> {};

TEST_P(AnyName, ComesBackThroughTheScript) {
  const name_case& c = GetParam();
  test::temp_dir d;
  // The data block behind a header of this name, and a part that follows
  // it, whose settings the name must not take.
  test::write_file(d / "t.tzx", tzx_start() + tzx_block(block(0, header(3, c.name, 3, 40000, 32768))) +
                                    tzx_block(block(0xFF, "abc"), 500) + tzx_block(block(7, "z")));
  test::result x = run_tape({"-x", (d / "t.tzx").string(), (d / "p").string()});
  EXPECT_EQ(x.status, 0) << x.err;
  EXPECT_EQ(x.err, "");
  EXPECT_EQ(script_words(d / "p"),
            "-o\nt.tzx\n-t\n2\n--\n" + std::string(c.part) + ",pause=500\nheaderless:block-2.bin,flag=7\n");
  test::result again = rebuild(d.path, "p", QUORVANE_TAPE_BIN);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(test::to_hex(test::read_file(d / "p" / "t.tzx")), test::to_hex(test::read_file(d / "t.tzx")));
}

INSTANTIATE_TEST_SUITE_P(Names, AnyName, testing::ValuesIn(names), test::case_name);

// Names given on the command line, rebuilt after -x, and the settings
// behind the name kept: an auto-start line, an array's variable, a pause.
TEST(AnyName, GivenSettingsAfterTheNameSurvive) {
  test::temp_dir d;
  test::write_file(d / "hello.bas", "10 PRINT \"hello\"\n");
  test::write_file(d / "n.txt", "1 2\n");
  test::write_file(d / "c.bin", "abc");
  test::result made = run_tape({"-o", (d / "p.tzx").string(), (d / "hello.bas").string() + ",autostart=10,name=a(b",
                                "data:" + (d / "n.txt").string() + ",name=n(x,var=n()",
                                "code:" + (d / "c.bin").string() + ",at=40000,name=c(,pause=100"});
  ASSERT_EQ(made.status, 0) << made.err;
  test::result x = run_tape({"-x", (d / "p.tzx").string(), (d / "p").string()});
  EXPECT_EQ(x.status, 0) << x.err;
  EXPECT_EQ(script_words(d / "p"),
            "-o\np.tzx\n-t\n2\n--\nbasic:a_b.bas,name=a(b,autostart=10\ndata:n_x.txt,var=n(2),name=n(x\n"
            "code:c_-40000.bin,at=40000,name=c(,pause=100\n");
  test::result again = rebuild(d.path, "p", QUORVANE_TAPE_BIN);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(test::to_hex(test::read_file(d / "p" / "p.tzx")), test::to_hex(test::read_file(d / "p.tzx")));
}

// The part reader and the writer agree on one quoting: every part the
// writer writes reads back as itself.
TEST(PartWord, WrittenAndReadBackTheSame) {
  using namespace quorvane::tapebuilder;
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const part_word parts[] = {
      {part_kind::code, "a,b\\c:d", {{"at", "1"}, {"name", all}, {"k=,\\", std::nullopt}}, ""},
      {part_kind::data, "x", {{"var", "a(3,4)"}, {"name", "(,"}, {"var", ",(,))"}}, ""},
      {part_kind::headerless, "code:x.bin", {{"flag", "7"}, {"pause", ""}}, ""},
      {part_kind::tzx, "\\{12}", {}, ""},
      {part_kind::data, "x", {{"var", "a("}, {"name", "n"}}, ""},
  };
  for (const part_word& p : parts) {
    std::string word = format_part(p);
    part_word back;
    try {
      back = parse_part(word);
    } catch (const quorvane::fatal_error& e) {
      ADD_FAILURE() << word << ": " << e.what();
      continue;
    }
    EXPECT_EQ(back.kind, p.kind) << word;
    EXPECT_EQ(back.file, p.file) << word;
    ASSERT_EQ(back.settings.size(), p.settings.size()) << word;
    for (std::size_t k = 0; k < p.settings.size(); ++k) {
      EXPECT_EQ(back.settings[k].key, p.settings[k].key) << word;
      EXPECT_EQ(back.settings[k].value, p.settings[k].value) << word;
    }
  }
  EXPECT_EQ(format_part(parts[1]), "data:x,var=a(3,4),name=(\\,,var=\\,(,))");
  EXPECT_EQ(format_part(parts[4]), "data:x,var=a\\(,name=n");  // an open parenthesis would take name= in
}

// A second extraction into the same directory would write over a listing
// edited since the first; it is refused unless -f is given.
TEST(ExtractDirectory, HoldingFilesRefusedUnlessForced) {
  test::temp_dir d;
  test::write_file(d / "c.bin", "abc");
  ASSERT_EQ(run_tape({"-o", (d / "p.tap").string(), "code:" + (d / "c.bin").string() + ",at=40000"}).status, 0);
  std::string parts = (d / "p").string();
  ASSERT_EQ(run_tape({"-x", (d / "p.tap").string(), parts}).status, 0);
  test::write_file(d / "p" / "c-40000.bin", "edited");
  test::result r = run_tape({"-x", (d / "p.tap").string(), parts});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "quorvane-tape: " + parts +
                       ": the directory holds files already; -x writes into an empty or a new one, or over them "
                       "with -f\n");
  EXPECT_EQ(test::read_file(d / "p" / "c-40000.bin"), "edited");
  r = run_tape({"-f", "-x", (d / "p.tap").string(), parts});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::read_file(d / "p" / "c-40000.bin"), "abc");

  fs::create_directory(d / "empty");
  EXPECT_EQ(run_tape({"-x", (d / "p.tap").string(), (d / "empty").string()}).status, 0);
}

// The script holds only words that a shell gives back: a tape named with a
// line feed at its end has none (command substitution drops it), and -x
// says so rather than call the rebuild exact, on one line: the file's
// name too shows its line feed as \{10}.
TEST(RebuildScript, ATapeNameNoShellWordGivesIsReported) {
  test::temp_dir d;
  std::string tape = (d / "t.tap\n").string();
  test::write_file(tape, tap({block(0xFF, "x")}));
  test::result r = run_tape({"-x", tape, (d / "p").string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "quorvane-tape: " + (d / "t.tap").string() +
                       "\\{10}: warning: no shell word gives \"t.tap\\{10}\"; the rebuild will differ there\n");
}

// QUORVANE_TAPE as a name alone is looked up on the PATH, not in the
// directory the script changes to.
TEST(RebuildScript, FindsQuorvaneTapeOnThePath) {
  test::temp_dir d;
  test::write_file(d / "c.bin", "abc");
  ASSERT_EQ(run_tape({"-o", (d / "p.tap").string(), "code:" + (d / "c.bin").string() + ",at=40000"}).status, 0);
  ASSERT_EQ(run_tape({"-x", (d / "p.tap").string(), (d / "p").string()}).status, 0);
  std::string bin_dir = fs::path(QUORVANE_TAPE_BIN).parent_path().string();
  test::result r = test::run_program(
      "/bin/sh",
      {"-c", "PATH=\"$1:$PATH\" QUORVANE_TAPE=quorvane-tape sh \"$2\"/rebuild.sh", "sh", bin_dir, (d / "p").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::read_file(d / "p" / "p.tap"), test::read_file(d / "p.tap"));
}

}  // namespace
