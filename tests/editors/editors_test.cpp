// The set-ups of editors/ in the editors Debian ships, run headless as a
// user has them: Vim and Neovim colour a listing through the syntax file,
// Emacs through its mode, each at the places of colours.txt and each
// taking a .bas file only when it looks like a Spectrum listing; Neovim's
// set-up gives K, completion and tag jumps from quorvane-lsp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/optional_tool.h"
#include "support/process.h"

namespace {

const std::string source_dir = QUORVANE_SOURCE_DIR;
const std::string here = source_dir + "/tests/editors";

bool have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A place of colours.txt: where, and the class of what stands there.
struct place {
  std::string file;
  int line = 0, column = 0;
  std::string cls, text;
};

std::vector<place> places() {
  std::vector<place> all;
  std::istringstream in(test::read_file(here + "/colours.txt"));
  for (std::string row; std::getline(in, row);) {
    if (row.empty() || row[0] == '#') continue;
    std::istringstream words(row);
    place p;
    words >> p.file >> p.line >> p.column >> p.cls >> std::ws;
    std::getline(words, p.text);
    all.push_back(p);
  }
  return all;
}

// The listings of colours.txt, and two that are not Spectrum BASIC by
// their name alone: another BASIC's .bas, which no set-up may take, and a
// .zxbas, which every set-up takes whatever it holds.
struct listing {
  const char* name;
  bool spectrum;
};
constexpr listing listings[] = {
    {"labels.bas", true}, {"numbered.bas", true}, {"other.bas", false}, {"other.zxbas", true}};

std::string listing_names() {
  std::string names;
  for (const listing& l : listings) names += std::string(names.empty() ? "" : " ") + l.name;
  return names;
}

void write_listings(const test::temp_dir& dir) {
  const std::string other = "10 PRINT \"HELLO\"\n20 GOTO 10\n";
  test::write_file(dir / "labels.bas", test::read_file(here + "/labels.bas"));
  test::write_file(dir / "numbered.bas", test::read_file(here + "/numbered.bas"));
  test::write_file(dir / "other.bas", other);
  test::write_file(dir / "other.zxbas", other);
}

// What an editor's script writes: for each listing a line with what the
// editor took it for, then a line per place of that listing with the
// editor's name for its class.
std::string expected(const std::string& kind, const std::string& spectrum, const std::string& other,
                     const std::map<std::string, std::string>& names) {
  std::string out;
  std::vector<place> all = places();
  for (const listing& l : listings) {
    out += std::string(l.name) + " " + kind + " " + (l.spectrum ? spectrum : other) + "\n";
    for (const place& p : all)
      if (p.file == l.name)
        out += p.file + " " + std::to_string(p.line) + " " + std::to_string(p.column) + " " + names.at(p.cls) + "\n";
  }
  return out;
}

// Runs an editor's command line with the environment its script reads;
// returns what the script wrote.
std::string run_script(const test::temp_dir& dir, const std::string& editor) {
  std::string out = (dir / "out").string();
  std::string command = "QUORVANE_FILES='" + listing_names() + "' QUORVANE_DIR='" + dir.path.string() +
                        "' QUORVANE_PLACES='" + here + "/colours.txt' QUORVANE_OUT='" + out + "' timeout 120 " +
                        editor + " </dev/null >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return test::read_file(out);
}

TEST(Colours, EachPlaceHoldsTheTextItNames) {
  for (const place& p : places()) {
    std::istringstream in(test::read_file(here + "/" + p.file));
    std::string line;
    for (int i = 0; i < p.line; ++i) std::getline(in, line);
    EXPECT_EQ(line.substr(static_cast<std::size_t>(p.column - 1), p.text.size()), p.text)
        << p.file << ":" << p.line << ":" << p.column;
  }
}

// The syntax file's groups, each with the group its link ends at in the
// default colours.
const std::map<std::string, std::string> vim_groups = {
    {"options", "spectrumBasicOptions PreProc"},
    {"comment", "spectrumBasicComment Comment"},
    {"label", "spectrumBasicLabel Identifier"},
    {"statement", "spectrumBasicStatement Statement"},
    {"function", "spectrumBasicFunction Identifier"},
    {"operator", "spectrumBasicOperator Statement"},
    {"number", "spectrumBasicNumber Constant"},
    {"line-number", "spectrumBasicLineNumber Statement"},
    {"string", "spectrumBasicString Constant"},
    {"escape", "spectrumBasicEscape Special"},
    {"continuation", "spectrumBasicContinuation Special"},
    {"rem", "spectrumBasicRem Comment"},
    {"none", " "},
};

// editors/vim on the runtimepath, as the README has it, before filetype
// detection and syntax are switched on.
std::string vim_arguments() {
  return "-i NONE -c 'set rtp^=" + source_dir + "/editors/vim' -c 'filetype on' -c 'syntax on' -S '" + here +
         "/syntax_at.vim'";
}

TEST(Vim, ColoursAListingThroughTheSyntaxFile) {
  if (!have("vim")) QUORVANE_TOOL_MISSING("vim is not installed (scripts/install-test-deps installs it)");
  test::temp_dir dir;
  write_listings(dir);
  EXPECT_EQ(run_script(dir, "vim -Nu NONE -es " + vim_arguments()),
            expected("filetype", "spectrum-basic", "basic", vim_groups));
}

TEST(Neovim, ColoursAListingThroughTheSyntaxFile) {
  if (!have("nvim")) QUORVANE_TOOL_MISSING("nvim is not installed (scripts/install-test-deps installs it)");
  test::temp_dir dir;
  write_listings(dir);
  EXPECT_EQ(run_script(dir, "nvim --headless -u NONE -n " + vim_arguments()),
            expected("filetype", "spectrum-basic", "basic", vim_groups));
}

TEST(Emacs, ColoursAListingThroughItsMode) {
  if (!have("emacs")) QUORVANE_TOOL_MISSING("emacs is not installed (scripts/install-test-deps installs emacs-nox)");
  test::temp_dir dir;
  write_listings(dir);
  const std::map<std::string, std::string> faces = {
      {"options", "font-lock-preprocessor-face"},
      {"comment", "font-lock-comment-face"},
      {"label", "font-lock-function-name-face"},
      {"statement", "font-lock-keyword-face"},
      {"function", "font-lock-builtin-face"},
      {"operator", "font-lock-keyword-face"},
      {"number", "spectrum-basic-number"},
      {"line-number", "spectrum-basic-line-number"},
      {"string", "font-lock-string-face"},
      {"escape", "spectrum-basic-escape"},
      {"continuation", "spectrum-basic-escape"},
      {"rem", "font-lock-comment-face"},
      {"none", "none"},
  };
  EXPECT_EQ(run_script(dir, "emacs --batch -Q -l '" + source_dir + "/editors/emacs/quorvane.el' -l '" + here +
                                "/faces_at.el'"),
            expected("major-mode", "spectrum-basic-mode", "fundamental-mode", faces));
}

// editors/neovim/quorvane.lua's setup() with the server's command as a
// string and as a list: either starts the server, runs the user's
// on_attach, and makes K, CTRL-X CTRL-O and CTRL-] the server's; the
// set-up's own rule leaves another BASIC's .bas alone.
class NeovimSetUp : public testing::TestWithParam<const char*> {};

TEST_P(NeovimSetUp, StartsTheServerAndMapsHoverCompletionAndTags) {
  if (!have("nvim")) QUORVANE_TOOL_MISSING("nvim is not installed (scripts/install-test-deps installs it)");
  test::temp_dir dir;
  test::write_file(dir / "game.bas", "10 PRINT \"hello\"\n20 GO TO 10\n30 PRINT SCR\n");
  test::write_file(dir / "other.bas", "10 PRINT \"HELLO\"\n20 GOTO 10\n");
  test::write_file(dir / "other.zxbas", "10 PRINT \"HELLO\"\n20 GOTO 10\n");
  std::string log = (dir / "log").string();
  std::string command = "QUORVANE_CMD_FORM=" + std::string(GetParam()) + " QUORVANE_LSP='" + QUORVANE_LSP_BIN +
                        "' QUORVANE_DIR='" + dir.path.string() + "' QUORVANE_LOG='" + log + "' QUORVANE_SOURCE_DIR='" +
                        source_dir + "' timeout 120 nvim --headless -u NONE -i NONE -n -c 'luafile " + here +
                        "/neovim_setup.lua' </dev/null >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(test::read_file(log),
            "on_attach quorvane-lsp game.bas\n"
            "filetype spectrum-basic syntax spectrum-basic\n"
            "omnifunc v:lua.vim.lsp.omnifunc tagfunc v:lua.vim.lsp.tagfunc\n"
            "hover `PRINT [items]`\n"
            "hover \n"
            "hover Writes numbers and strings on the screen; ; keeps the position, , moves to the next half, ' to "
            "the next line.\n"
            "completed 30 PRINT SCREEN$\n"
            "tag jump to 1:0\n"
            "other.bas filetype basic\n"
            "on_attach quorvane-lsp other.zxbas\n"
            "other.zxbas filetype spectrum-basic\n");
}

INSTANTIATE_TEST_SUITE_P(CommandAs, NeovimSetUp, testing::Values("string", "table"));

}  // namespace
