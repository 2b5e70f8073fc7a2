// Every way a build can fail, through the executable: one message naming
// what is wrong, exit status 1, and no file: the output keeps what it held
// and nothing else appears beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tape_support.h"
#include "media/png.h"

namespace {

using namespace tapetest;

// In args and message, @ stands for the test's directory.
struct error_case {
  // Besides naming the case in a failure, this is the key the test looks up in not_tried to choose
  // the expected exit status. A case renamed here must be renamed there too, or status 1 is
  // expected of it.
  const char* what;
  // These words follow "-o DIR/out.tzx" on the command line, so a case may end in an option that
  // lacks its argument: a second -o, or a lone -x.
  std::vector<std::string> args;
  // The whole of standard error but for its last line feed. It is compared for equality, so a
  // second message or a warning fails the case.
  std::string message;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// error_case. Without it a failure would show the struct as raw bytes.
void PrintTo(const error_case& c, std::ostream* os) { *os << c.what; }

// Many values sit right at a limit. c.bin has 5 bytes: at 23548 its last one falls on 23552, the
// first system variable, and at 65532 on 65536, one past the end. A number array takes 5 bytes a
// value and 6 more in memory: a(8300) is 41506, over the 41356 free, while a(8270) is exactly
// 41356 and fails only because the 6 bytes of ok.bas leave 41350. On tape a$(300,300) is 90000
// characters and 5 bytes of dimensions. A change to a file written in the test changes the counts
// in these messages.
const error_case errors[] = {
    {"missing_part_file", {"code:@/none.bin,at=32768"}, "quorvane-tape: @/none.bin: No such file or directory"},
    {"missing_listing", {"@/none.bas"}, "quorvane-tape: @/none.bas: No such file or directory"},
    {"directory_as_part", {"headerless:@"}, "quorvane-tape: @: Is a directory"},
    {"directory_as_listing", {"@/d.bas"}, "quorvane-tape: @/d.bas: Is a directory"},
    {"unreadable_png", {"screen:@/bad.png"}, "quorvane-tape: @/bad.png: cannot read the PNG image: IHDR: CRC error"},
    {"png_too_big",
     {"screen:@/wide.png"},
     "quorvane-tape: @/wide.png: the picture is 257x8 pixels, more than the 256x192 that fit"},
    {"screen_file_of_wrong_size",
     {"screen:@/c.bin"},
     "quorvane-tape: @/c.bin: 5 bytes; a screen file holds exactly 6912 (or give a PNG picture)"},
    {"address_not_a_number",
     {"code:@/c.bin,at=lots"},
     "quorvane-tape: part \"code:@/c.bin,at=lots\": at= takes a load address from 0 to 65535, not \"lots\""},
    {"address_too_big",
     {"code:@/c.bin,at=65536"},
     "quorvane-tape: part \"code:@/c.bin,at=65536\": at= takes a load address from 0 to 65535, not \"65536\""},
    {"code_without_address",
     {"code:@/c.bin"},
     "quorvane-tape: part \"code:@/c.bin\": code needs at=ADDRESS, where LOAD \"\" CODE puts it"},
    {"code_in_the_rom",
     {"code:@/c.bin,at=16383"},
     "quorvane-tape: @/c.bin: 5 bytes at 16383 would land in the ROM (0 to 16383), which cannot be written; load at "
     "16384 or above"},
    {"code_over_the_system_variables",
     {"code:@/c.bin,at=23548"},
     "quorvane-tape: @/c.bin: 5 bytes at 23548 would overwrite the system variables and channels (23552 to 23754), so "
     "the "
     "Spectrum cannot go on after loading them"},
    {"code_over_the_channels",
     {"code:@/c.bin,at=23754"},
     "quorvane-tape: @/c.bin: 5 bytes at 23754 would overwrite the system variables and channels (23552 to 23754), so "
     "the "
     "Spectrum cannot go on after loading them"},
    {"code_past_the_end",
     {"code:@/c.bin,at=65532"},
     "quorvane-tape: @/c.bin: 5 bytes at 65532 run past the end of memory at 65535; they fit from 65531 down"},
    {"empty_code",
     {"code:@/empty.bin,at=32768"},
     "quorvane-tape: @/empty.bin: the file is empty; there is no code to load"},
    {"array_too_big_for_memory",
     {"data:@/one.txt,var=a(8300)"},
     "quorvane-tape: @/one.txt: the array takes 41506 bytes of memory; a 48K Spectrum has 41356 free for it"},
    {"array_too_big_beside_the_program",
     {"@/ok.bas", "data:@/one.txt,var=a(8270)"},
     "quorvane-tape: @/one.txt: the array takes 41356 bytes of memory; a 48K Spectrum has 41350 free for it beside the "
     "BASIC "
     "program of 6 bytes"},
    {"array_too_big_for_a_block",
     {"data:@/one.txt,var=a$(300,300)"},
     "quorvane-tape: @/one.txt: a$(300,300) takes 90005 bytes; an array on tape holds at most 65535"},
    {"array_of_absurd_dimensions",
     {"data:@/one.txt,var=a(65535,65535,65535)"},
     "quorvane-tape: @/one.txt: a(65535,65535,65535) takes more than 4294967295 bytes; an array on tape holds at most "
     "65535"},
    {"too_many_values", {"data:@/v.txt,var=a(2)"}, "quorvane-tape: @/v.txt: 3 values for a(2), which holds 2"},
    {"not_a_number", {"data:@/text.txt,var=a()"}, "@/text.txt:2:1: error: \"x\" is not a number"},
    {"bad_variable",
     {"data:@/v.txt,var=a(0)"},
     "quorvane-tape: part \"data:@/v.txt,var=a(0)\": var= takes a letter and () or $(), with the dimensions "
     "inside when given (1 to 65535 each): a(), a(3,4), a$(), a$(10,20); not \"a(0)\""},
    {"quorvane_error_with_the_file", {"@/bin.bas"}, "@/bin.bas:2:1: error: bad BIN number"},
    {"quorvane_label_error",
     {"@/ok.bas,autostart=@go"},
     "quorvane-tape: @/ok.bas: Auto-start label specified, but not using labels!"},
    {"autostart_out_of_range",
     {"@/ok.bas,autostart=10000"},
     "quorvane-tape: part \"@/ok.bas,autostart=10000\": autostart= takes a line number from 0 to 9999, not \"10000\""},
    {"raw_program_in_labels_mode",
     {"basic:@/c.bin,raw,labels"},
     "quorvane-tape: part \"basic:@/c.bin,raw,labels\": unknown setting \"labels\"; this part takes raw, name, "
     "autostart, param1, param2, variables, pause, header-pause"},
    {"raw_program_started_at_a_label",
     {"basic:@/c.bin,raw,autostart=@go"},
     "quorvane-tape: part \"basic:@/c.bin,raw,autostart=@go\": autostart=@ is for a listing in labels mode; a raw "
     "program has no labels"},
    {"autostart_and_param1",
     {"@/ok.bas,autostart=10,param1=10"},
     "quorvane-tape: part \"@/ok.bas,autostart=10,param1=10\": autostart= and param1= both set the header's first "
     "parameter: give one"},
    {"variables_past_the_data",
     {"basic:@/c.bin,raw,param2=6"},
     "quorvane-tape: part \"basic:@/c.bin,raw,param2=6\": param2= takes the start of the variables from 0 to 5, "
     "not \"6\""},
    {"step_without_labels",
     {"@/ok.bas,step=5"},
     "quorvane-tape: part \"@/ok.bas,step=5\": start= and step= are for labels mode: add labels"},
    {"unknown_setting",
     {"code:@/c.bin,at=32768,size=5"},
     "quorvane-tape: part \"code:@/c.bin,at=32768,size=5\": unknown setting \"size\"; this part takes at, name, "
     "param2, pause, header-pause"},
    {"part_of_no_kind",
     {"@/c.bin"},
     "quorvane-tape: part \"@/c.bin\": say what it is: basic:, code:, screen:, data:, headerless: or tzx: in "
     "front of the file name"},
    {"escape_of_no_byte",
     {"code:@/c.bin,at=32768,name=a\\{256}"},
     "quorvane-tape: part \"code:@/c.bin,at=32768,name=a\\{256}\": \\{256} is no byte: \\{0} to \\{255}"},
    {"backslash_at_the_end",
     {"code:@/c.bin,at=32768,name=a\\"},
     "quorvane-tape: part \"code:@/c.bin,at=32768,name=a\\\": a backslash at the end, with nothing to escape"},
    {"tzx_block_on_a_tap",
     {"-t", "1", "tzx:@/c.bin"},
     "quorvane-tape: part \"tzx:@/c.bin\": a TZX block needs TZX output: a TAP file holds only standard blocks"},
    {"tzx_block_that_is_not_one",
     {"tzx:@/c.bin"},
     "quorvane-tape: @/c.bin: 5 bytes that are not one whole TZX block (its ID and its body, as in a TZX file)"},
    {"tzx_block_and_more",
     {"tzx:@/two.tzxblock"},
     "quorvane-tape: @/two.tzxblock: 4 bytes that are not one whole TZX block (its ID and its body, as in a TZX file)"},
    {"header_pause_on_a_tap",
     {"-t", "1", "code:@/c.bin,at=32768,header-pause=100"},
     "quorvane-tape: part \"code:@/c.bin,at=32768,header-pause=100\": header-pause= needs TZX output: a TAP file "
     "holds no pauses"},
    {"param2_too_big",
     {"code:@/c.bin,at=32768,param2=65536"},
     "quorvane-tape: part \"code:@/c.bin,at=32768,param2=65536\": param2= takes a parameter from 0 to 65535, not "
     "\"65536\""},
    {"checksum_too_big",
     {"headerless:@/c.bin,checksum=256"},
     "quorvane-tape: part \"headerless:@/c.bin,checksum=256\": checksum= takes a checksum byte from 0 to 255, not "
     "\"256\""},
    {"tzx_version_unreadable",
     {"--tzx-version", "1.x", "@/ok.bas"},
     "quorvane-tape: --tzx-version takes MAJOR.MINOR, each 0 to 255 (1.10, 1.13, 1.20), not \"1.x\""},
    {"tzx_version_on_a_tap",
     {"-t", "1", "--tzx-version", "1.10", "@/ok.bas"},
     "quorvane-tape: --tzx-version is for a TZX tape; a TAP file has no version"},
    {"extract_without_a_directory", {"-x", "@/p.tap"}, "quorvane-tape: option -x takes two arguments"},
    {"force_without_extract",
     {"-f", "@/ok.bas"},
     "quorvane-tape: -f lets -x write into a directory that holds files; it builds no tape"},
    {"extract_without_a_tape", {"-x"}, "quorvane-tape: option -x takes two arguments"},
    {"flag_too_big",
     {"headerless:@/c.bin,flag=256"},
     "quorvane-tape: part \"headerless:@/c.bin,flag=256\": flag= takes a flag byte from 0 to 255, not \"256\""},
    {"form_neither_tap_nor_tzx", {"-t", "0", "@/ok.bas"}, "quorvane-tape: -t takes 1 (TAP) or 2 (TZX), not \"0\""},
    {"pause_on_a_tap",
     {"-t", "1", "code:@/c.bin,at=32768,pause=100"},
     "quorvane-tape: part \"code:@/c.bin,at=32768,pause=100\": pause= needs TZX output: a TAP file holds no pauses"},
    {"description_on_a_tap",
     {"-t", "1", "-d", "x", "@/ok.bas"},
     "quorvane-tape: -d, --title, --author and --year are blocks of a TZX tape; a TAP file holds none of them"},
    {"description_too_long",
     {"-d", std::string(256, 'd'), "@/ok.bas"},
     "quorvane-tape: -d text of 256 bytes; a TZX block holds at most 255"},
    {"option_without_argument", {"@/ok.bas", "-o"}, "quorvane-tape: option -o takes an argument"},
    {"unknown_option", {"-q", "@/ok.bas"}, "quorvane-tape: unknown option -q; quorvane-tape --help shows the usage"},
};

// Holds no state of its own: it only gives the test its error_case through GetParam(), and every
// case makes a new directory in the test body.
class BuildError : public testing::TestWithParam<error_case> {};

// Used on both the arguments and the expected message, so the two name the same paths.
std::string at_dir(std::string s, const std::string& dir) {
  // The loop stops at the first "@go", the label some cases start at, and leaves all behind it as
  // it is. In "@/ok.bas,autostart=@go" only the first @ becomes the directory; in the message on
  // raw programs, the later "autostart=@ is for" keeps its @ because the loop has ended by then.
  // Put no directory @ behind a label. The search begins again at the front after each
  // replacement, so dir itself must hold no @.
  for (std::size_t at; (at = s.find('@')) != std::string::npos && s.compare(at, 3, "@go") != 0;) s.replace(at, 1, dir);
  return s;
}

// Lists one level only, with directories, links and dot files among the names, so a leftover
// temporary file shows whatever it is called. The set makes two listings comparable, since
// directory_iterator promises no order.
std::set<std::string> names_in(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Every case gets all the input files, needed or not. The program then runs once, and the test
// checks its status, both output streams and the directory.
TEST_P(BuildError, OneMessageNoFile) {
  test::temp_dir d;
  std::string dir = d.path.string();
  // Five bytes: the messages count them, and the limits tried in the table are worked out from
  // that length.
  test::write_file(d / "c.bin", test::hex("3E 02 D3 FE C9"));
  test::write_file(d / "empty.bin", "");
  test::write_file(d / "one.txt", "1\n");
  test::write_file(d / "v.txt", "1 2 3\n");
  test::write_file(d / "text.txt", "1\n2 x\n");
  test::write_file(d / "ok.bas", "10 STOP\n");
  test::write_file(d / "two.tzxblock", test::hex("20 00 00 22"));  // a pause, then a group end
  // The 2 is no binary digit, so the error is in the second line of the listing, as the expected
  // position 2:1 says.
  test::write_file(d / "bin.bas", "10 STOP\n20 PRINT BIN 2\n");
  std::string good_png = test::read_file(fixture("screen.png"));
  // A PNG starts with 8 bytes of signature, then IHDR with 4 bytes of length, 4 of type and 13 of
  // data: 8 + 4 + 4 + 13 = 29. Bytes 29 to 32 are its CRC, and the first two are overwritten here.
  // The length of the file and the header's fields stay good, so the checksum is what fails.
  test::write_file(d / "bad.png", good_png.substr(0, 29) + "\xFF\xFF" + good_png.substr(31));
  // One pixel wider than a screen and well within its height, so the width alone is at fault. The
  // pixels are three zero bytes each.
  quorvane::media::rgb_image wide{257, 8, std::vector<unsigned char>(257 * 8 * 3)};
  auto png = quorvane::media::encode_png(wide);
  test::write_file(d / "wide.png", std::string(png.begin(), png.end()));
  // Old contents in the output's place, so that a failed build that truncates or replaces the file
  // is noticed.
  test::write_file(d / "out.tzx", "old");
  // A directory whose name ends as a listing's does, so it is taken for a listing without a basic:
  // in front.
  std::filesystem::create_directory(d / "d.bas");
  // Taken after the last input is made and before the program runs; a file added to the setup
  // below this would look like one the build left behind.
  std::set<std::string> before = names_in(d.path);

  // The output keeps its .tzx name in every case; those about a TAP ask for one with -t 1.
  std::vector<std::string> args{"-o", dir + "/out.tzx"};
  for (const std::string& a : GetParam().args) args.push_back(at_dir(a, dir));
  test::result r = run_tape(args);
  // The command line's mistakes and the files that cannot be read are no
  // fault of a part: the tape was not tried.
  const std::set<std::string> not_tried = {
      "missing_part_file",     "missing_listing",      "directory_as_part",        "directory_as_listing",
      "backslash_at_the_end",  "escape_of_no_byte",    "part_of_no_kind",          "option_without_argument",
      "unknown_option",        "description_on_a_tap", "form_neither_tap_nor_tzx", "extract_without_a_directory",
      "force_without_extract", "tzx_version_on_a_tap", "tzx_version_unreadable",   "extract_without_a_tape"};
  // Status 2 for the cases listed above, 1 for all others. A new case is expected to give 1 until
  // its name is added to the set, and a name in the set that matches no case goes unnoticed.
  EXPECT_EQ(r.status, not_tried.count(GetParam().what) ? 2 : 1);
  EXPECT_EQ(r.err, at_dir(GetParam().message, dir) + "\n");
  EXPECT_EQ(r.out, "");
  // The names compared next would be the same if out.tzx had been overwritten, so its contents are
  // checked on their own.
  EXPECT_EQ(test::read_file(d / "out.tzx"), "old");
  EXPECT_EQ(names_in(d.path), before);
}

// The last argument makes the test names, which GoogleTest requires to be unique and of letters,
// digits and underscores; keep to that when naming a case.
INSTANTIATE_TEST_SUITE_P(Errors, BuildError, testing::ValuesIn(errors), test::case_name);

// A write that fails leaves neither the tape nor its temporary file.
TEST(WriteError, ReportedWithTheFileAndTheReason) {
  test::temp_dir d;
  test::write_file(d / "ok.bas", "10 STOP\n");
  // The directory "missing" is never made, so the listing can be read and it is the output that
  // fails.
  std::string out = (d / "missing" / "out.tzx").string();
  test::result r = run_tape({"-o", out, (d / "ok.bas").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quorvane-tape: " + out + ": No such file or directory\n");
  // The directory must not have been created on the way either.
  EXPECT_EQ(names_in(d.path), (std::set<std::string>{"ok.bas"}));
}

// A device is written where it is, never replaced by a file, and a full
// one is a failure with the reason.
TEST(WriteError, DeviceWrittenInPlace) {
  test::temp_dir d;
  test::write_file(d / "ok.bas", "10 STOP\n");
  // On Linux /dev/full can be opened, but each write to it fails for want of space, so the error
  // comes from writing and not from opening.
  test::result r = run_tape({"-o", "/dev/full", (d / "ok.bas").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quorvane-tape: /dev/full: No space left on device\n");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A tape written over an old one keeps the old one's permissions.
TEST(WriteError, ReplacedFileKeepsItsMode) {
  test::temp_dir d;
  test::write_file(d / "ok.bas", "10 STOP\n");
  test::write_file(d / "out.tap", "old");
  namespace fs = std::filesystem;
  // Mode 0640, which differs from the 0644 a new file commonly gets and from the 0600 of a typical
  // temporary file, so a mode not carried over shows.
  fs::permissions(d / "out.tap", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  test::result r = run_tape({"-o", (d / "out.tap").string(), (d / "ok.bas").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // Without this the check of the mode would also pass if the file had never been written.
  EXPECT_NE(test::read_file(d / "out.tap"), "old");
  // The mask leaves the nine read, write and execute bits and drops the set-ID and sticky bits
  // from the comparison.
  EXPECT_EQ(fs::status(d / "out.tap").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names_in(d.path), (std::set<std::string>{"ok.bas", "out.tap"}));
}

// A tape written through a link replaces the file it names; the link stays.
TEST(WriteError, ALinkIsFollowed) {
  test::temp_dir d;
  test::write_file(d / "ok.bas", "10 STOP\n");
  test::write_file(d / "real.tap", "old");
  namespace fs = std::filesystem;
  // The target is relative, so it is resolved from the directory that holds the link, not from the
  // one the program runs in.
  fs::create_symlink("real.tap", d / "link.tap");
  test::result r = run_tape({"-o", (d / "link.tap").string(), (d / "ok.bas").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // is_symlink looks at the link itself; a plain file put in its place would fail here.
  EXPECT_TRUE(fs::is_symlink(d / "link.tap"));
  EXPECT_EQ(test::read_file(d / "real.tap"), test::read_file(d / "link.tap"));
  // The comparison before this reads one file by two names and would hold for an unwritten tape
  // too; this shows that new contents arrived.
  EXPECT_NE(test::read_file(d / "real.tap"), "old");
  EXPECT_EQ(names_in(d.path), (std::set<std::string>{"link.tap", "ok.bas", "real.tap"}));
}

// The same usage text goes to standard error with status 2 when no argument is given, and to
// standard output with status 0 when -h asks for it. Only its first words are looked for, so the
// rest of the text may change without touching this test.
TEST(Usage, NoPartsPrintsTheUsageAndFails) {
  test::result r = run_tape({});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("usage: quorvane-tape"), std::string::npos);
  r = run_tape({"-h"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("usage: quorvane-tape"), std::string::npos);
}

}  // namespace
