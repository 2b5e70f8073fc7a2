// The set-ups of editors/ in the editors Debian ships, run headless as a
// user has them: Vim and Neovim colour a listing through the syntax file,
// Emacs through its mode, VS Code through its TextMate grammar (in VS
// Code's own tokenizer from npm), each at the places of colours.txt and on
// every spelling of every keyword, and each taking a .bas file only when it
// looks like a Spectrum listing; Neovim's set-up gives K, completion and
// tag jumps from quorvane-lsp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/keywords.h"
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

std::vector<place> places_in(const std::string& table) {
  std::vector<place> all;
  std::istringstream in(table);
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

// A listing an editor opens, and whether its set-up should take it for
// Spectrum BASIC.
struct listing {
  std::string name;
  bool spectrum;
};

// An editor, its script, and its names: for what it took a listing for
// (a filetype, a major mode, a language) and for each class of colour.
struct editor {
  const char* what;
  const char* tool;  // what must be on the PATH, and who installs it
  const char* missing;
  std::string command;  // reads QUORVANE_FILES, _DIR, _PLACES, writes _OUT
  const char* kind;
  const char* spectrum;  // the name for a Spectrum listing
  const char* other;     // for another BASIC's .bas
  std::map<std::string, std::string> names;
};

// The syntax file's groups, each with the group its link ends at in the
// default colours; Vim and Neovim share them.
const std::map<std::string, std::string> vim_groups = {
    {"options", "spectrumBasicOptions PreProc"},
    {"comment", "spectrumBasicComment Comment"},
    {"label", "spectrumBasicLabel Identifier"},
    {"statement", "spectrumBasicStatement Statement"},
    {"function", "spectrumBasicFunction Identifier"},
    {"operator", "spectrumBasicOperator Statement"},
    {"number", "spectrumBasicNumber Constant"},
    {"bin", "spectrumBasicNumber Constant"},
    {"line-number", "spectrumBasicLineNumber Statement"},
    {"string", "spectrumBasicString Constant"},
    {"escape", "spectrumBasicEscape Special"},
    {"continuation", "spectrumBasicContinuation Special"},
    {"rem", "spectrumBasicRem Comment"},
    {"none", " "},
};

// editors/vim on the runtimepath, as the README has it, before filetype
// detection and syntax are switched on.
const std::string vim_arguments = "-i NONE -c 'set rtp^=" + source_dir +
                                  "/editors/vim' -c 'filetype on' -c 'syntax on' -S '" + here + "/syntax_at.vim'";

const std::vector<editor>& editors() {
  static const std::vector<editor> all = {
      {"Vim", "vim", "vim is not installed (scripts/install-test-deps installs it)",
       "vim -Nu NONE -es " + vim_arguments, "filetype", "spectrum-basic", "basic", vim_groups},
      {"Neovim", "nvim", "nvim is not installed (scripts/install-test-deps installs it)",
       "nvim --headless -u NONE -n " + vim_arguments, "filetype", "spectrum-basic", "basic", vim_groups},
      {"Emacs",
       "emacs",
       "emacs is not installed (scripts/install-test-deps installs emacs-nox)",
       "emacs --batch -Q -l '" + source_dir + "/editors/emacs/quorvane.el' -l '" + here + "/faces_at.el'",
       "major-mode",
       "spectrum-basic-mode",
       "fundamental-mode",
       {
           {"options", "font-lock-preprocessor-face"},
           {"comment", "font-lock-comment-face"},
           {"label", "font-lock-function-name-face"},
           {"statement", "font-lock-keyword-face"},
           {"function", "font-lock-builtin-face"},
           {"operator", "font-lock-keyword-face"},
           {"number", "spectrum-basic-number"},
           {"bin", "spectrum-basic-number"},
           {"line-number", "spectrum-basic-line-number"},
           {"string", "font-lock-string-face"},
           {"escape", "spectrum-basic-escape"},
           {"continuation", "spectrum-basic-escape"},
           {"rem", "font-lock-comment-face"},
           {"none", "none"},
       }},
      // The extension takes every .bas: VS Code has no other BASIC.
      {"VSCode",
       "/usr/bin/node",
       "node or tests/editors/node_modules is missing (scripts/install-test-deps installs them)",
       "/usr/bin/node '" + here + "/scopes_at.js'",
       "language",
       "spectrum-basic",
       "spectrum-basic",
       {
           {"options", "meta.preprocessor.options.spectrum-basic"},
           {"comment", "comment.line.number-sign.spectrum-basic"},
           {"label", "entity.name.function.label.spectrum-basic"},
           {"statement", "keyword.control.spectrum-basic"},
           {"function", "support.function.builtin.spectrum-basic"},
           {"operator", "keyword.operator.spectrum-basic"},
           {"number", "constant.numeric.spectrum-basic"},
           {"bin", "constant.numeric.binary.spectrum-basic"},
           {"line-number", "constant.numeric.line-number.spectrum-basic"},
           {"string", "string.quoted.double.spectrum-basic"},
           {"escape", "constant.character.escape.spectrum-basic"},
           {"continuation", "constant.character.escape.line-continuation.spectrum-basic"},
           {"rem", "comment.line.rem.spectrum-basic"},
           {"none", "source.spectrum-basic"},
       }},
  };
  return all;
}

bool can_run(const editor& e) {
  if (std::string(e.what) == "VSCode")
    return std::filesystem::exists(e.tool) && std::filesystem::exists(here + "/node_modules/vscode-textmate") &&
           std::filesystem::exists(here + "/node_modules/vscode-oniguruma");
  return have(e.tool);
}

// What an editor's script should write: for each listing a line with what
// the editor took it for, then a line per place in it with the editor's
// name for the place's class.
std::string expected(const editor& e, const std::vector<listing>& listings, const std::vector<place>& places) {
  std::string out;
  for (const listing& l : listings) {
    out += l.name + " " + e.kind + " " + (l.spectrum ? e.spectrum : e.other) + "\n";
    for (const place& p : places)
      if (p.file == l.name)
        out += p.file + " " + std::to_string(p.line) + " " + std::to_string(p.column) + " " + e.names.at(p.cls) + "\n";
  }
  return out;
}

// Runs an editor's script on the listings in dir and the table of places;
// returns what it wrote.
std::string colours_in(const editor& e, const test::temp_dir& dir, const std::vector<listing>& listings,
                       const std::string& places_file) {
  std::string names;
  for (const listing& l : listings) names += (names.empty() ? "" : " ") + l.name;
  std::string out = (dir / "out").string();
  std::string command = "QUORVANE_FILES='" + names + "' QUORVANE_DIR='" + dir.path.string() + "' QUORVANE_PLACES='" +
                        places_file + "' QUORVANE_OUT='" + out + "' timeout 120 " + e.command +
                        " </dev/null >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return test::read_file(out);
}

TEST(Colours, EachPlaceHoldsTheTextItNames) {
  for (const place& p : places_in(test::read_file(here + "/colours.txt"))) {
    std::istringstream in(test::read_file(here + "/" + p.file));
    std::string line;
    for (int i = 0; i < p.line; ++i) std::getline(in, line);
    EXPECT_EQ(line.substr(static_cast<std::size_t>(p.column - 1), p.text.size()), p.text)
        << p.file << ":" << p.line << ":" << p.column;
  }
}

class Editor : public testing::TestWithParam<editor> {};

// The listings of colours.txt, and two that are Spectrum BASIC or not by
// their name alone: another BASIC's .bas, which no set-up may take but
// VS Code's, and a .zxbas, which every set-up takes whatever it holds.
TEST_P(Editor, ColoursTheListingsAndTakesOnlySpectrumOnesForBas) {
  const editor& e = GetParam();
  if (!can_run(e)) QUORVANE_TOOL_MISSING(e.missing);
  test::temp_dir dir;
  const std::string other = "10 PRINT \"HELLO\"\n20 GOTO 10\n";
  test::write_file(dir / "labels.bas", test::read_file(here + "/labels.bas"));
  test::write_file(dir / "numbered.bas", test::read_file(here + "/numbered.bas"));
  test::write_file(dir / "other.bas", other);
  test::write_file(dir / "other.zxbas", other);
  const std::vector<listing> listings = {
      {"labels.bas", true}, {"numbered.bas", true}, {"other.bas", false}, {"other.zxbas", true}};
  EXPECT_EQ(colours_in(e, dir, listings, here + "/colours.txt"),
            expected(e, listings, places_in(test::read_file(here + "/colours.txt"))));
}

// The Spectrum's grouping of its keywords by code: the functions from RND
// (165) to CHR$ (194), the operators NOT, OR, AND and the comparisons, BIN
// (196) a number, LINE, THEN, TO and STEP (202 to 205), then the commands
// from DEF FN (206) up, and the 128K's PLAY (164) and SPECTRUM (163).
std::string class_of(int code) {
  if (code == 234) return "rem";
  if (code == 196) return "bin";
  if (code >= 165 && code <= 194) return "function";
  if (code == 195 || code == 197 || code == 198 || (code >= 199 && code <= 201)) return "operator";
  return "statement";
}

// Every spelling of every keyword of the converter's table on a line of
// its own, the main spellings in capitals and the others as the table has
// them, so that no keyword the converter knows goes uncoloured.
TEST_P(Editor, ColoursEverySpellingOfEveryKeyword) {
  const editor& e = GetParam();
  if (!can_run(e)) QUORVANE_TOOL_MISSING(e.missing);
  test::temp_dir dir;
  // The options line first, so that every set-up takes the file.
  std::string text = "# quorvane\n", places;
  int line = 1;
  for (int code = quorvane::first_token; code >= quorvane::last_token; --code) {
    for (int alt = 0; alt < 2; ++alt) {
      std::string spelling = quorvane::tokens[2 * (quorvane::first_token - code) + alt];
      if (spelling.empty()) continue;
      if (alt == 0) spelling = quorvane::keyword_name(code);
      std::string number = std::to_string(line * 10);
      text += number + " " + spelling + "\n";
      places += "keywords.bas " + std::to_string(++line) + " " + std::to_string(number.size() + 2) + " " +
                class_of(code) + " " + spelling + "\n";
    }
  }
  test::write_file(dir / "keywords.bas", text);
  test::write_file(dir / "places", places);
  const std::vector<listing> listings = {{"keywords.bas", true}};
  EXPECT_EQ(colours_in(e, dir, listings, (dir / "places").string()), expected(e, listings, places_in(places)));
}

INSTANTIATE_TEST_SUITE_P(In, Editor, testing::ValuesIn(editors()),
                         [](const testing::TestParamInfo<editor>& p) { return std::string(p.param.what); });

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

// Emacs with eglot (Debian's elpa-eglot on Emacs 28, found through the
// site start-up, which batch mode loads unless -Q): the mode's hook starts
// quorvane-lsp from the PATH, and hover answers.
TEST(Emacs, StartsTheServerThroughEglot) {
  if (std::system("emacs --batch --eval \"(require 'eglot)\" >/dev/null 2>&1") != 0)
    QUORVANE_TOOL_MISSING(
        "emacs or eglot is not installed (scripts/install-test-deps installs emacs-nox and elpa-eglot)");
  test::temp_dir dir;
  test::write_file(dir / "game.bas", "10 PRINT \"hello\"\n20 GO TO 10\n");
  std::string out = (dir / "out").string();
  std::string programs = std::filesystem::path(QUORVANE_LSP_BIN).parent_path().string();
  std::string command = "PATH='" + programs + "':\"$PATH\" QUORVANE_DIR='" + dir.path.string() + "' QUORVANE_OUT='" +
                        out + "' timeout 120 emacs --batch -l '" + source_dir + "/editors/emacs/quorvane.el' -l '" +
                        here + "/eglot_client.el' </dev/null >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(test::read_file(out),
            "mode spectrum-basic-mode server quorvane-lsp\n"
            "hover `PRINT [items]`\n"
            "\n"
            "Writes numbers and strings on the screen; ; keeps the position, , moves to the next half, ' to the next "
            "line.\n");
}

}  // namespace
