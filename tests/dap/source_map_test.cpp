// Where the statements of a listing stand, as the ROM counts them and as
// the editor shows them: breakpoints land on what the text shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dap/source_map.h"

namespace {

using quorvane::dap::source_map;
using quorvane::dap::statement_place;

source_map map_of(const std::string& listing, bool labels = false) {
  source_map map;
  quorvane::settings how;
  how.form = quorvane::output_form::raw;
  how.labels = labels;
  quorvane::line_observer lines;
  lines.on_line = [&](const quorvane::line_report& r) { map.add(r); };
  EXPECT_TRUE(quorvane::convert(std::string_view(listing), how, {}, lines).ok);
  return map;
}

std::string text_of(const statement_place* p) {
  if (!p) return "none";
  return std::to_string(p->line) + ":" + std::to_string(p->statement) + " at " + std::to_string(p->text_line) + "," +
         std::to_string(p->text_column);
}

struct statements_case {
  const char* listing;
  std::vector<std::string> places;  // line:statement at text line, column
};

TEST(SourceMap, StatementsAreCountedAsTheRomCountsThem) {
  const statements_case cases[] = {
      // ':' and THEN begin statements; not inside strings, nor behind REM.
      {"10 PRINT \"a:b\": IF x THEN PRINT 1: GO TO 10\n",
       {"10:1 at 1,4", "10:2 at 1,17", "10:3 at 1,27", "10:4 at 1,36"}},
      {"10 REM a: b THEN c\n20 LET a=1:REM x:y\n", {"10:1 at 1,4", "20:1 at 2,4", "20:2 at 2,12"}},
      // A number's hidden form may hold a byte of ':' (58): it is stepped over.
      {"10 LET a=58: LET b=0.1\n", {"10:1 at 1,4", "10:2 at 1,14"}},
      // A continued line: the statement on the second text line is there.
      {"10 PRINT 1: \\\n   PRINT 2\n20 STOP\n", {"10:1 at 1,4", "10:2 at 2,4", "20:1 at 3,4"}},
      // Columns count characters, not bytes.
      {"10 PRINT \"\xC2\xA9\": STOP\n", {"10:1 at 1,4", "10:2 at 1,15"}},
  };
  for (const statements_case& c : cases) {
    source_map map = map_of(c.listing);
    std::vector<std::string> found;
    for (int line = 0; line <= 20; ++line)
      for (int s = 1; s <= 5; ++s)
        if (const statement_place* p = map.find(line, s)) found.push_back(text_of(p));
    EXPECT_EQ(found, c.places) << c.listing;
  }
}

TEST(SourceMap, ABreakpointLandsOnTheStatementShownOrTheNextLine) {
  source_map map = map_of(
      "# a comment\n"
      "10 PRINT 1: PRINT 2\n"
      "\n"
      "20 PRINT 3: \\\n"
      "   PRINT 4\n");
  struct landing_case {
    int line, column;
    const char* lands;
  };
  const landing_case cases[] = {
      {1, 0, "10:1 at 2,4"},                           // a comment: the next line
      {2, 0, "10:1 at 2,4"},                           // a line: its first statement
      {2, 14, "10:2 at 2,13"},                         // a column inside the second statement
      {2, 5, "10:1 at 2,4"},   {3, 0, "20:1 at 4,4"},  // an empty line
      {5, 0, "20:2 at 5,4"},                           // the continued half of a line
      {6, 0, "none"},                                  // past the last statement
  };
  for (const landing_case& c : cases)
    EXPECT_EQ(text_of(map.landing(c.line, c.column)), c.lands) << c.line << "," << c.column;
}

TEST(SourceMap, LabelsModeNumbersTheLinesAsTheConverterDoes) {
  source_map map = map_of("@start: PRINT 1\n@loop:\nGO TO @loop\n", true);
  EXPECT_EQ(text_of(map.find(10, 1)), "10:1 at 1,9");
  EXPECT_EQ(text_of(map.landing(2, 0)), "12:1 at 3,1");
}

}  // namespace
