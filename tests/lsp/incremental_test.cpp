// A document analysed change by change, each change converting only the
// line it touches where it can, must say exactly what a fresh analysis of
// its text says: the same lines, tokens, labels and targets, the same
// diagnostics.  Random edits from fixed seeds on the project's programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lsp/documents.h"
#include "lsp/mode.h"

using namespace quorvane::lsp;
namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every field of the analysis, one line per item, for comparisons that
// show where two differ.
std::string dump(const analysis& a) {
  std::ostringstream s;
  for (const program_line& l : a.lines)
    s << "line " << l.number << " " << l.first << "-" << l.last << " @" << l.start << " head " << l.head << "+"
      << l.head_size << " text " << l.text_start << " end " << l.end << "\n";
  for (const token& t : a.tokens) {
    s << "token " << static_cast<int>(t.kind) << " @" << t.at << "+" << t.size << " code " << int(t.code) << " form";
    for (unsigned char b : t.form) s << " " << int(b);
    s << " written " << int(t.written) << " bin " << t.bin << "\n";
  }
  for (const label_definition& l : a.labels) s << "label " << l.name << " @" << l.at << " line " << l.line << "\n";
  for (const line_target& t : a.targets)
    s << "target @" << t.at << "+" << t.size << " " << t.number << " label " << t.label << " command " << int(t.command)
      << "\n";
  for (std::size_t c : a.comments) s << "comment @" << c << "\n";
  return s.str();
}

std::string dump(const std::vector<quorvane::check::diagnostic>& found) {
  std::ostringstream s;
  for (const auto& d : found)
    s << d.line << ":" << d.column << " " << static_cast<int>(d.kind) << " " << d.quorvane << " "
      << static_cast<int>(d.code) << " " << d.text << "\n";
  return s.str();
}

// The pieces edits are made of: the characters that shape a listing
// (line ends, continuations, comments, labels, numbers, strings) and
// whole words.
const std::vector<std::string> pieces = {
    "1",    "0",    "5",    " ",      "a",  "x",       "\"",   ":",    "@",       "@a",    "\\",  "#",      "\n",
    "(",    "=",    ",",    ";",      "$",  "e",       ".",    "-",    "\\{",     "\\::",  "10 ", "PRINT ", "GO TO ",
    "REM ", "BIN ", "LET ", "PAPER ", "\r", "\n# c\n", "\\\n", "@b: ", "DATA 1,", "9999 ", "\t"};

// A random edit of the text: a piece put in, a few bytes taken out, or a
// byte replaced by a piece.  Mostly within one line, as typing goes.
struct edit {
  std::size_t from, to;
  std::string with;
};

edit random_edit(std::mt19937& rng, const std::string& text) {
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  std::size_t at = pick(text.size() + 1);
  const std::string& piece = pieces[pick(pieces.size())];
  switch (pick(4)) {
    case 0:
      return {at, at, piece};
    case 1:
      return {at, std::min(text.size(), at + 1 + pick(3)), ""};
    default:
      return {at, std::min(text.size(), at + 1), piece.size() == 1 ? piece : std::string(1, piece[0])};
  }
}

// The edit as didChange's contentChanges carry it, in UTF-8 positions,
// read as the server reads a message.
json change_of(const document& d, const edit& e) {
  return json::parse(json{{"range", d.range(e.from, e.to, encoding::utf8)}, {"text", e.with}}.dump());
}

struct run_counts {
  int alone = 0, whole = 0;
};

// Applies edits from a seed to the document's text and compares after each.
void edit_and_compare(const std::string& name, std::string text, unsigned seed, int edits,
                      const client_settings& client, run_counts& counts) {
  document d;
  d.text = std::move(text);
  d.lines = line_index(d.text);
  std::mt19937 rng(seed);
  for (int k = 0; k <= edits; ++k) {
    if (k > 0) {
      edit e = random_edit(rng, d.text);
      // Positions inside a UTF-8 character are no positions: such edits
      // are left out.
      auto inside = [&](std::size_t o) { return o < d.text.size() && (d.text[o] & 0xc0) == 0x80; };
      if (inside(e.from) || inside(e.to)) continue;
      apply_change(d, change_of(d, e), encoding::utf8);
    }
    quorvane::check::check_settings how = mode_of(d.text, client);
    d.converted.update(d.text, d.lines, how);
    ++(d.converted.converted_whole() ? counts.whole : counts.alone);
    d.facts = d.converted.facts(d.text, d.lines, d.facts);
    std::string incremental = dump(d.facts);
    std::string fresh = dump(analyse(d.text, d.lines, how));
    ASSERT_EQ(incremental, fresh) << name << " seed " << seed << " edit " << k << "\n" << d.text;
    ASSERT_EQ(dump(d.converted.diagnose(d.text)), dump(quorvane::check::diagnose_listing(d.text, how)))
        << name << " seed " << seed << " edit " << k << "\n"
        << d.text;
  }
}

std::vector<fs::path> programs() {
  std::vector<fs::path> found;
  for (const char* dir : {"tests/emu/programs", "examples", "tests/renumber/programs", "tests/fuzz/listings"})
    for (const auto& e : fs::directory_iterator(fs::path(QUORVANE_SOURCE_DIR) / dir))
      if (e.path().extension() == ".bas") found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

TEST(Incremental, RandomEditsSayWhatAFreshAnalysisSays) {
  run_counts counts;
  unsigned seed = 1;
  for (const fs::path& p : programs()) {
    std::string text = read_file(p);
    for (bool labels : {false, true}) {
      client_settings client;
      client.labels = labels;
      client.warn_jumps = true;
      edit_and_compare(p.filename().string(), text, seed++, 60, client, counts);
      if (HasFatalFailure()) return;
    }
  }
  // Both ways were taken: a line alone, and the whole text.
  EXPECT_GT(counts.alone, 0);
  EXPECT_GT(counts.whole, 0);
}

// A program past the 48K that a program may take: its conversion ends at
// the line that does not fit, and changes past that line change nothing.
TEST(Incremental, AProgramTooBigEndsAtTheSameLine) {
  std::string one = read_file(fs::path(QUORVANE_SOURCE_DIR) / "tests/emu/programs/loops.bas");
  std::string text;
  int number = 1;
  while (text.size() < 70000) {
    std::istringstream lines(one);
    for (std::string line; std::getline(lines, line);) {
      std::size_t digits = line.find_first_not_of("0123456789");
      if (digits == 0 || digits == std::string::npos) {
        text += line + "\n";
      } else {
        text += std::to_string(number++) + line.substr(digits) + "\n";
      }
    }
  }
  run_counts counts;
  edit_and_compare("too big", text, 7, 40, {}, counts);
  EXPECT_GT(counts.alone, 0);
}

}  // namespace
