// No program writes over a file it has read: every program's run with an
// output over each of its inputs, under its own name, through a link and
// as the name a tape is given by default.  The file stays as it was and
// nothing else is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/run.h"
#include "front/run.h"
#include "io/program_io.h"
#include "list/run.h"
#include "renumber/run.h"
#include "support/in_process.h"
#include "support/process.h"
#include "tapebuilder/run.h"
#include "headless_entry.h"

namespace {

namespace fs = std::filesystem;

// The files of every case, in a fresh directory that is the current one
// while the case runs: the default name of a tape lies there.
struct workshop {
  // Destroyed after the destructor's body has run, so the process has already left the directory
  // when dir goes.
  test::temp_dir dir;
  // Read while the members are initialised, before the constructor's body changes the directory.
  fs::path before = fs::current_path();

  workshop() {
    // From here on the relative names, in this constructor and in the arguments of the cases, lie
    // in the fresh directory.
    fs::current_path(dir.path);
    test::write_file("prog.bas", "10 PRINT 1\n");
    // Made from the prog.bas just written, so the order matters; "-o -" sends the tape to standard
    // output, where it is captured.
    test::write_file("t.tap", test::run_in_process({"-t", "1", "-o", "-", "prog.bas"}, {}).out);
    test::write_file("msg.tzx", test::hex("20 E8 03"));  // a pause block, its ID and body
    test::write_file("blob.tzx", "blob");
    test::write_file("vars.bin", test::hex("61 00 00 01 00 00"));
    fs::create_symlink("prog.bas", "link.bas");
    fs::create_symlink("prog.bas", "prog.z80");  // a snapshot is named for its form
    // A link may be made before its target. In a build without quorvane-run rom.rom is not copied
    // and this link stays dangling, which contents() does not mind, as it passes over links.
    fs::create_symlink("rom.rom", "rom.sna");
    fs::create_directory("d");
    // Lets a case name d as the directory to unpack into while the tape itself lies there.
    fs::copy_file("t.tap", "d/t.tap");
#ifdef QUORVANE_HAS_RUN
    fs::copy_file(OPENSE_ROM, "rom.rom");
#endif
  }
  // The current directory belongs to the whole process, so it is put back for the tests that
  // follow.
  ~workshop() { fs::current_path(before); }

  // Every file and its bytes, the directory d's too.
  std::vector<std::pair<std::string, std::string>> contents() const {
    // is_regular_file follows links, so links are left out explicitly; otherwise prog.bas would be
    // listed again under link.bas. If a program replaced a link by a file of its own, that name
    // would turn up as a new entry and the comparison would fail.
    std::vector<std::pair<std::string, std::string>> all;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir.path))
      if (e.is_regular_file() && !e.is_symlink())
        all.emplace_back(fs::relative(e.path(), dir.path).string(), test::read_file(e.path()));
    // The order of iteration is unspecified, and two snapshots are compared element by element.
    std::sort(all.begin(), all.end());
    return all;
  }
};

struct over_case {
  const char* what;
  quorvane::io::entry run;
  std::vector<std::string> args;  // args[0] the program's name
  // The converter refuses with 1, the other programs with 2.
  int status;
  std::string err;
};

// program is the whole prefix with its colon and space, empty for the converter. name is the
// output as given or as derived by default, not the file a link leads to: "-o link.bas" is refused
// as "link.bas", though the input is prog.bas.
std::string refused(const std::string& program, const std::string& name) {
  return program + "The output file \"" + name + "\" is the input file; it is left as it is.\n";
}

const over_case over_cases[] = {
    {"converter", quorvane::run, {"quorvane", "-o", "prog.bas", "prog.bas"}, 1, refused("", "prog.bas")},
    {"list", quorvane::list::run, {"quorvane-list", "-o", "t.tap", "t.tap"}, 2, refused("quorvane-list: ", "t.tap")},
    {"list_through_a_link",
     quorvane::list::run,
     {"quorvane-list", "-o", "link.bas", "-r", "prog.bas"},
     2,
     refused("quorvane-list: ", "link.bas")},
    {"list_catalogue",
     quorvane::list::run,
     {"quorvane-list", "-c", "-o", "t.tap", "t.tap"},
     2,
     refused("quorvane-list: ", "t.tap")},
    {"tape_its_listing",
     quorvane::tapebuilder::run,
     {"quorvane-tape", "-o", "prog.bas", "prog.bas"},
     2,
     refused("quorvane-tape: ", "prog.bas")},
    {"tape_a_tzx_part",
     quorvane::tapebuilder::run,
     {"quorvane-tape", "-o", "msg.tzx", "prog.bas", "tzx:msg.tzx"},
     2,
     refused("quorvane-tape: ", "msg.tzx")},
    {"tape_named_after_its_tzx_part",
     quorvane::tapebuilder::run,
     {"quorvane-tape", "tzx:msg.tzx"},
     2,
     refused("quorvane-tape: ", "msg.tzx")},
    {"tape_named_after_its_headerless_part",
     quorvane::tapebuilder::run,
     {"quorvane-tape", "headerless:blob.tzx"},
     2,
     refused("quorvane-tape: ", "blob.tzx")},
    {"tape_a_variables_file",
     quorvane::tapebuilder::run,
     {"quorvane-tape", "-o", "vars.bin", "-t", "2", "basic:prog.bas,variables=vars.bin"},
     2,
     refused("quorvane-tape: ", "vars.bin")},
    {"tape_taken_apart_beside_itself",
     quorvane::tapebuilder::run,
     {"quorvane-tape", "-f", "-x", "d/t.tap", "d"},
     2,
     "quorvane-tape: d: the directory holds the tape d/t.tap itself; -x writes the files of a tape into another "
     "directory\n"},
    {"renumber",
     quorvane::renumber::run,
     {"quorvane-renumber", "-o", "prog.bas", "prog.bas"},
     2,
     refused("quorvane-renumber: ", "prog.bas")},
    {"renumber_through_a_link",
     quorvane::renumber::run,
     {"quorvane-renumber", "-o", "link.bas", "prog.bas"},
     2,
     refused("quorvane-renumber: ", "link.bas")},
#ifdef QUORVANE_HAS_RUN
    {"run_png",
     test::run_headless,
     {"quorvane-run", "--rom", "rom.rom", "--png", "prog.bas", "prog.bas"},
     2,
     refused("quorvane-run: ", "prog.bas")},
    {"run_scr",
     test::run_headless,
     {"quorvane-run", "--rom", "rom.rom", "--scr", "link.bas", "prog.bas"},
     2,
     refused("quorvane-run: ", "link.bas")},
    {"run_snapshot",
     test::run_headless,
     {"quorvane-run", "--rom", "rom.rom", "--snapshot", "prog.z80", "prog.bas"},
     2,
     refused("quorvane-run: ", "prog.z80")},
    {"run_over_its_rom",
     test::run_headless,
     {"quorvane-run", "--rom", "rom.rom", "--png", "d/t.tap", "--snapshot", "rom.sna", "prog.bas"},
     2,
     refused("quorvane-run: ", "rom.sna")},
    {"run_a_tape",
     test::run_headless,
     {"quorvane-run", "--rom", "rom.rom", "--scr", "t.tap", "t.tap"},
     2,
     refused("quorvane-run: ", "t.tap")},
    {"run_wav",
     test::run_headless,
     {"quorvane-run", "--rom", "rom.rom", "--wav", "link.bas", "prog.bas"},
     2,
     refused("quorvane-run: ", "link.bas")},
    {"run_gif",
     test::run_headless,
     {"quorvane-run", "--rom", "rom.rom", "--gif", "rom.sna", "prog.bas"},
     2,
     refused("quorvane-run: ", "rom.sna")},
#endif
};

// Makes a failing case appear by its word instead of as raw bytes.
void PrintTo(const over_case& c, std::ostream* os) { *os << c.what; }

class OverInput : public testing::TestWithParam<over_case> {};

TEST_P(OverInput, IsRefusedAndNothingIsWritten) {
  const over_case& c = GetParam();
  // Must exist before the run, since the arguments are relative names, and until the last
  // comparison, since leaving the scope changes the directory back.
  workshop w;
  auto before = w.contents();
  test::result r = test::run_in_process(c.run, c.args);
  EXPECT_EQ(r.status, c.status);
  // The whole of standard error is compared, so the refusal must be the one message.
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.out, "");
  // Covers names and bytes, so a changed input, a new output and a leftover temporary file all
  // fail here.
  EXPECT_EQ(w.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, OverInput, testing::ValuesIn(over_cases), test::case_name);

// Standard input redirected from a file is one of the files read.
TEST(OverInput, StandardInputFromAFileIsAnInputToo) {
  workshop w;
  auto before = w.contents();
  // Each command reads prog.bas as "-" and writes to link.bas, so no name on the command line
  // gives the input away; it can be recognised only from the open standard input.
  const std::pair<std::string, std::string> programs[] = {
      {QUORVANE_LIST_BIN, " -r -o link.bas - < prog.bas"},
      {QUORVANE_RENUMBER_BIN, " -o link.bas - < prog.bas"},
      {QUORVANE_TAPE_BIN, " -o link.bas basic:- < prog.bas"},
  };
  for (const auto& [bin, words] : programs) {
    // A shell does the redirection, which the in-process run cannot show; it starts in the
    // workshop, the current directory it inherits.
    test::result r = test::run_program("/bin/sh", {"-c", bin + words});
    // The exact status is left open here, and the message is searched for anywhere in standard
    // error.
    EXPECT_NE(r.status, 0) << bin;
    EXPECT_NE(r.err.find("The output file \"link.bas\" is the input file; it is left as it is.\n"), std::string::npos)
        << bin << ": " << r.err;
  }
  EXPECT_EQ(w.contents(), before);
}

// A device or a pipe is read and written alike: /dev/null in, /dev/null out.
TEST(OverInput, ADeviceIsNoFileOfTheRun) {
  quorvane::io::program_io io;
  // Noting a device must not add it to inputs; if it did, a run with /dev/null as both input and
  // output would be refused.
  io.note_input("/dev/null");
  EXPECT_FALSE(io.inputs.holds(std::string("/dev/null")));
}

}  // namespace
