// Neovim, the editor as Debian ships it, as a real client: the Lua script
// beside this file drives it headless and logs what the server said.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/optional_tool.h"
#include "support/process.h"

namespace {

// The shell's own lookup decides, so nvim counts as present exactly when the command below could
// start it.
bool have_neovim() { return std::system("command -v nvim >/dev/null 2>&1") == 0; }

TEST(Neovim, DiagnosticsHoverDefinitionRenameAndARenumber) {
  if (!have_neovim()) QUORVANE_TOOL_MISSING("nvim is not installed (scripts/install-test-deps installs it)");
  test::temp_dir dir;
  test::write_file(dir / "game.bas", "5 LET score=0: LET PAPER=7\n7 IF score>10 PRINT \"You win\"\n9 GO TO 5\n");
  test::write_file(dir / "loop.bas", "# quorvane -l -s 100 -i 10\n@loop: PRINT \"again\"\nGO TO @loop\n");
  std::string log = (dir / "log").string();
  // The script learns the server, the directory and the log from the environment. Neovim runs
  // without the user's configuration, shada or swap files, and its output is thrown away, so the
  // log and the two listings are the only evidence.
  std::string command = "QUORVANE_LSP='" + std::string(QUORVANE_LSP_BIN) + "' QUORVANE_DIR='" + dir.path.string() +
                        "' QUORVANE_LOG='" + log + "' nvim --headless -u NONE -i NONE -n -c 'luafile " +
                        QUORVANE_SOURCE_DIR + "/tests/lsp/neovim_client.lua' </dev/null >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  // Compared whole, so the order counts as well. The game's diagnostics come twice: the
  // renumbering turns 5 into 10, and the first moves from column 19 to 20.
  EXPECT_EQ(test::read_file(log),
            "game.bas diagnostic 0:19-0:24 expected a variable, found \"PAPER\"; a variable named like the keyword "
            "PAPER becomes the keyword in a listing: write it p\\{97}per to keep it a variable\n"
            "game.bas diagnostic 1:14-1:19 THEN missing after IF\n"
            "hover '@loop is line 100:\\n```\\n@loop: PRINT \"again\"\\n```'\n"
            "definition 1:0\n"
            "action Write p\\{97}per to keep it a variable\n"
            "action Renumber the program from 10 in steps of 10\n"
            "action Convert to labels mode\n"
            "game.bas diagnostic 0:20-0:25 expected a variable, found \"PAPER\"; a variable named like the keyword "
            "PAPER becomes the keyword in a listing: write it p\\{97}per to keep it a variable\n"
            "game.bas diagnostic 1:15-1:20 THEN missing after IF\n");
  // PAPER is unchanged: its fix was listed among the actions, but only the renumbering was
  // applied, with GO TO 5 following its line to 10.
  EXPECT_EQ(test::read_file(dir / "game.bas"),
            "10 LET score=0: LET PAPER=7\n20 IF score>10 PRINT \"You win\"\n30 GO TO 10\n");
  // The rename changes the definition and the jump together; the string already read "again".
  EXPECT_EQ(test::read_file(dir / "loop.bas"), "# quorvane -l -s 100 -i 10\n@again: PRINT \"again\"\nGO TO @again\n");
}

}  // namespace
