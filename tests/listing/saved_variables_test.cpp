// The saved-variable comments: the lister's lines for a variables area of
// every kind, and the names the checker reads back from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/saved_variables.h"

namespace {

// a = 1, total = 2, k$ = "hi", DIM d(2), DIM c$(3) = "abc", FOR i = 1 TO 3.
const std::vector<unsigned char> area = {
    0x61, 0,   0,   1,   0,          0,                                                // a
    0xB4, 'o', 't', 'a', 'l' | 0x80, 0, 0,   2,   0,   0,                              // total
    0x4B, 2,   0,   'h', 'i',                                                          // k$
    0x84, 13,  0,   1,   2,          0, 0,   0,   5,   0, 0, 0, 0, 6, 0, 0,            // d(2)
    0xC3, 6,   0,   1,   3,          0, 'a', 'b', 'c',                                 // c$(3)
    0xE9, 0,   0,   1,   0,          0, 0,   0,   3,   0, 0, 0, 0, 1, 0, 0, 20, 0, 2,  // FOR i
    0x80};

TEST(saved_variables, the_comments_the_lister_writes_give_back_their_names) {
  std::vector<std::string> lines = quorvane::listing::saved_variable_comments(area);
  EXPECT_EQ(lines, (std::vector<std::string>{"a = 1", "total = 2", "k$ = \"hi\"", "DIM d(2) = 5,6",
                                             "DIM c$(3) = \"abc\"", "FOR i = 1 TO 3 STEP 1 (looping to line 20:2)"}));
  std::string text = "10 PRINT a\n#\n# " + std::string(quorvane::listing::saved_variables_heading) + "\n";
  for (const std::string& l : lines) text += "# " + l + "\n";
  EXPECT_EQ(quorvane::listing::saved_variables(text), (std::vector<std::string>{"a", "total", "k$", "d(", "c$", "i"}));
}

TEST(saved_variables, a_damaged_area_says_where_it_stops) {
  std::vector<unsigned char> cut(area.begin(), area.begin() + 8);
  EXPECT_EQ(quorvane::listing::saved_variable_comments(cut),
            (std::vector<std::string>{"a = 1", "(the number at byte 6 of the variables runs past their end)"}));
}

}  // namespace
