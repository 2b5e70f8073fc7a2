// Formatting: the lines rewritten as quorvane-list writes them, and every
// rewritten listing converted before and after to the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "conversation.h"
#include "listing/options_line.h"
#include "quorvane/quorvane.h"

using namespace lsp_test;
using nlohmann::json;

namespace {

// The two request builders below repeat this address in their literals, and it must stay the same
// in all three.
const char* const uri = "file:///f.bas";

json reply(const std::string& text, const std::string& request_text) {
  // Characters in bytes, so that the edits apply to the text as bytes.
  conversation c = converse(opening(R"({"general":{"positionEncodings":["utf-8"]}})") +
                            std::vector<std::string>{did_open(uri, text), request_text});
  EXPECT_EQ(c.replies.size(), 3u) << c.raw;
  // The null returned on a wrong count acts as an empty list of edits in applied, so a test goes
  // on to fail without an index out of range.
  return c.replies.size() == 3 ? json::parse(c.replies[2]) : json();
}

// The protocol requires the tab size and insertSpaces in each formatting request. The expected
// edits keep a line's own indentation, whatever these say.
std::string format_request() {
  return request(5, "textDocument/formatting",
                 R"({"textDocument":{"uri":"file:///f.bas"},"options":{"tabSize":2,"insertSpaces":true}})");
}

// The end is at character 0 of the line last, so last is normally the line after the final one to
// format.
std::string range_request(int first, int last) {
  return request(5, "textDocument/rangeFormatting",
                 R"({"textDocument":{"uri":"file:///f.bas"},"options":{"tabSize":2,"insertSpaces":true},)"
                 R"("range":{"start":{"line":)" +
                     std::to_string(first) + R"(,"character":0},"end":{"line":)" + std::to_string(last) +
                     R"(,"character":0}}})");
}

// An edit here replaces a line from its start, and `to' is its old length in bytes without the
// newline. The REM case ends at 34 and not 33 because its £ is two bytes.
json edit(int line, int to, std::string_view text) {
  return {{"range", {{"start", {{"line", line}, {"character", 0}}}, {"end", {{"line", line}, {"character", to}}}}},
          {"newText", text}};
}

// The edits made, from the last to the first (each range is in the text
// before any edit, on a line of its own).
std::string applied(std::string text, const json& edits) {
  // The offset of each line's first byte. A text that ends in a newline gets one more entry, for
  // the empty line behind it, so a position there can be looked up too.
  std::vector<std::size_t> starts = {0};
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts.push_back(i + 1);
  // Working backwards keeps the offsets in starts right: a replacement of another length shifts
  // only the text behind it, which is already done. This relies on the edits coming in the order
  // of the text.
  for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
    const json& r = (*it)["range"];
    std::size_t from = starts[r["start"]["line"].get<std::size_t>()] + r["start"]["character"].get<std::size_t>();
    std::size_t to = starts[r["end"]["line"].get<std::size_t>()] + r["end"]["character"].get<std::size_t>();
    text.replace(from, to - from, (*it)["newText"].get<std::string>());
  }
  return text;
}

// What the listing stores, read with its options line: each line that
// converts, its number and body; a line with an error is left out.
std::vector<std::pair<int, std::vector<unsigned char>>> stored(const std::string& text) {
  quorvane::settings how;
  // Without an options line the default settings hold. A listing with -l must be read in labels
  // mode both before and after formatting, or the two results could not be compared.
  if (auto line = quorvane::listing::read_options_line(text)) how = quorvane::listing::settings_of(line->options);
  how.form = quorvane::output_form::raw;
  std::vector<std::pair<int, std::vector<unsigned char>>> lines;
  quorvane::line_observer observer;
  observer.on_line = [&](const quorvane::line_report& r) {
    lines.emplace_back(r.number, std::vector<unsigned char>(r.body.begin(), r.body.end()));
  };
  // Errors are dropped here, so a line that does not convert is missing from both sides of a
  // comparison and does not fail it.
  observer.on_line_error = [](const quorvane::message&) {};
  quorvane::convert(text, how, {}, observer);
  return lines;
}

TEST(Formatting, TheListersFormWhereTheBytesStay) {
  struct {
    const char* what;
    const char* text;
    json edits;
  } cases[] = {
      {"keywords in capitals, spaced as listed",
       "10 print at 1,2;\"x\":go to 10\n20 for i=1to 9 step 2:next i\n",
       {edit(0, 28, "10 PRINT AT 1,2;\"x\": GO TO 10"), edit(1, 28, "20 FOR i=1 TO 9 STEP 2: NEXT i")}},
      {"the line number as the lister writes it", "  010 cls\n", {edit(0, 9, "10 CLS")}},
      {"strings and the comment behind REM as typed",
       "10 print \"a  b £\":rem  Keep  THIS\n",
       {edit(0, 34, "10 PRINT \"a  b £\": REM  Keep  THIS")}},
      {"two strings the converter joins: the listing shows the one it stores",
       "10 PRINT \"x\" \"y\"\n",
       {edit(0, 16, "10 PRINT \"x\"\"y\"")}},
      {"labels, their definitions and the indentation kept",
       "# quorvane -l\n@main: print \"x\";@sub\n  gosub @sub:goto @main\n@sub:\n  return\n",
       {edit(1, 21, "@main: PRINT \"x\";@sub"), edit(2, 23, "  GO SUB @sub: GO TO @main"), edit(4, 8, "  RETURN")}},
      {"a label inside a string stays as typed",
       "# quorvane -l\n@a: print \"@a go\";@a\n",
       {edit(1, 20, "@a: PRINT \"@a go\";@a")}},
      {"a line in the lister's form already", "10 PRINT 1: GO TO 10\n", json::array()},
      {"comment lines and continued lines as they are", "# a note\n10 print 1;\\\n2\n20 cls\n", {edit(3, 6, "20 CLS")}},
      {"a line that does not convert", "10 print 1e99\n20 cls\n", {edit(1, 6, "20 CLS")}},
  };
  for (const auto& k : cases) {
    json r = reply(k.text, format_request());
    EXPECT_EQ(r["result"], k.edits) << k.what;
    // The second half of the check: whatever the spacing and capitals became, the line numbers and
    // stored bytes must be those of the text as typed.
    EXPECT_EQ(stored(applied(k.text, r["result"])), stored(k.text)) << k.what;
  }
}

TEST(Formatting, ARangeOfLines) {
  const char* const text = "10 cls\n20 cls\n30 cls\n";
  EXPECT_EQ(reply(text, range_request(1, 1))["result"], json::array({edit(1, 6, "20 CLS")}));
  EXPECT_EQ(reply(text, range_request(1, 2))["result"], json::array({edit(1, 6, "20 CLS")}))
      << "a range to the start of a line leaves it out";
  EXPECT_EQ(reply(text, range_request(1, 3))["result"], json::array({edit(1, 6, "20 CLS"), edit(2, 6, "30 CLS")}));
}

// Every listing of the repository, formatted, stores the same program.
TEST(Formatting, EveryListingOfTheTreeStoresTheSameProgram) {
  namespace fs = std::filesystem;
  // Counted so that the test cannot pass by finding no listings at all.
  int formatted = 0;
  for (const char* folder : {"examples", "tests/emu/programs", "tests/list/fixtures", "tests/readers/listings",
                             "tests/renumber/programs", "tests/check/fixtures"})
    for (const fs::directory_entry& f : fs::directory_iterator(fs::path(QUORVANE_SOURCE_DIR) / folder)) {
      if (f.path().extension() != ".bas") continue;
      // Binary mode keeps the line ends as they are in the file, so the byte positions of the
      // edits fit the text.
      std::ifstream in(f.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      std::string text = s.str();
      json r = reply(text, format_request());
      // Stops at the first reply without a list of edits, since applying nothing would leave the
      // text as it was and the comparison below would pass.
      ASSERT_TRUE(r["result"].is_array()) << f.path();
      EXPECT_EQ(stored(applied(text, r["result"])), stored(text)) << f.path();
      ++formatted;
    }
  EXPECT_GT(formatted, 10);
}

}  // namespace
