// Decoding the saved variables behind a program: every kind the Spectrum
// stores, and areas that are cut short or damaged.
#include <gtest/gtest.h>

#include "listing/variables_read.h"
#include "listing/variables_text.h"
#include "support/process.h"

namespace {

using quorvane::listing::decode_variables;
namespace va = quorvane::variables_area;

// A case with an empty fault must decode completely. One with a fault still lists in lines
// whatever was read before the damaged place.
struct variables_case {
  const char* area;  // hexadecimal
  std::vector<std::string> lines;
  const char* fault;
  const char* what;
};

// The top three bits of a variable's first byte give its kind, the low five its letter: 0x61 is
// 011 and 1, a number called a; 0x4B is 010 and 11, the string k$. In the small-integer form the
// value is low byte first behind a zero and a sign byte, so 00 FF FE FF 00 is 0xFFFE - 65536 = -2.
const variables_case cases[] = {
    {"61 00 00 0C 00 00", {"a = 12"}, "", "a number in the small-integer form"},
    {"7A 84 48 00 00 00", {"z = 12.5"}, "", "z, in the floating form"},
    {"62 00 FF FE FF 00", {"b = -2"}, "", "a negative small integer"},
    {"6B 7D 4C CC CC CC", {"k = 0.1"}, "", "the ROM's 0.1, as PRINT shows it"},
    {"B3 63 EF 00 00 2A 00 00", {"sco = 42"}, "", "a long name, its last letter with bit 7 set"},
    {"E9 00 00 03 00 00 00 00 0A 00 00 00 00 01 00 00 14 00 02",
     {"FOR i = 3 TO 10 STEP 1 (looping to line 20:2)"},
     "",
     "a FOR control variable"},
    {"4B 03 00 79 22 5C", {R"(k$ = "y""\\")"}, "", "a string, its quote doubled"},
    {"41 04 00 90 7F 8F 0D", {R"(a$ = "\a\*\::\{13}")"}, "", "a string of Spectrum characters"},
    {"84 12 00 01 03 00 00 00 01 00 00 00 00 02 00 00 00 00 03 00 00", {"DIM d(3) = 1,2,3"}, "", "an array of numbers"},
    {"C3 0B 00 02 02 00 03 00 61 62 63 64 65 66",
     {R"(DIM c$(2,3) = "abc","def")"},
     "",
     "an array of characters, by its last size"},
    {"61 00 00 01 00 00 80 62 00 00 02 00 00", {"a = 1"}, "", "the end marker ends the area"},
    {"61 00 00 01 00 00 62 00 00",
     {"a = 1"},
     "the number at byte 6 of the variables runs past their end",
     "a number cut short"},
    {"61 00 00 01 00 00 3F", {"a = 1"}, "byte 6 of the variables (0x3F) starts no variable", "a byte below 0x40"},
    {"84 06 00 01 02 00 00 00 01",
     {},
     "the array at byte 0 of the variables does not hold what its sizes say",
     "an array whose length and sizes disagree"},
    {"84 03 00 00 00 00",
     {},
     "the array at byte 0 of the variables does not hold what its sizes say",
     "an array without dimensions"},
};

// Lines and fault are compared in each case, so a sound area must also report no fault, and a
// damaged one must keep the variables in front of the damage.
TEST(Variables, DecodesEveryKind) {
  for (const auto& c : cases) {
    std::string bytes = test::hex(c.area);
    auto v = decode_variables({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    EXPECT_EQ(v.lines, c.lines) << c.what;
    EXPECT_EQ(v.fault, c.fault) << c.what;
  }
}

// The places the debugger reads and writes a value at: every kind in one
// area, each variable's first byte, its size and where its value lies.
TEST(Variables, EachKindWithItsPlaceInTheArea) {
  // The 80 ends the area, and the 61 behind it looks like the start of another number. A reader
  // that missed the marker would report a fault or a seventh variable.
  std::string bytes = test::hex(
      "61 00 00 0C 00 00"                                                // a = 12
      " B3 63 EF 00 00 2A 00 00"                                         // sco = 42
      " 4B 03 00 79 22 5C"                                               // k$ = "y\"\\"
      " E9 00 00 03 00 00 00 00 0A 00 00 00 00 01 00 00 14 00 02"        // FOR i = 3 TO 10 STEP 1, back to 20:2
      " 84 12 00 01 03 00 00 00 01 00 00 00 00 02 00 00 00 00 03 00 00"  // DIM d(3)
      " C3 0B 00 02 02 00 03 00 61 62 63 64 65 66"                       // DIM c$(2,3)
      " 80 61");                                                         // the end, and a byte past it
  struct place {
    va::kind kind;
    const char* name;
    std::size_t at, size, value_at;
    std::vector<std::size_t> dimensions;
    std::size_t data_at, data_size;  // the view of its characters or elements
  };
  // Each variable starts where the one before ends: 0 + 6 = 6, 6 + 8 = 14, up to 60 + 14 = 74, the
  // place of the end marker. For d the value lies at 39 + 1 + 2 + 1 + 2 = 45, behind letter,
  // length, number of dimensions and one size. For k it is the length word at 15, with the
  // characters at 17.
  const place want[] = {
      {va::number_kind, "a", 0, 6, 1, {}, 0, 0},        {va::long_number, "sco", 6, 8, 9, {}, 0, 0},
      {va::string_kind, "k", 14, 6, 15, {}, 17, 3},     {va::for_control, "i", 20, 19, 21, {}, 0, 0},
      {va::number_array, "d", 39, 21, 45, {3}, 45, 15}, {va::char_array, "c", 60, 14, 68, {2, 3}, 68, 6},
  };
  // The span only points into bytes, and so do the data views checked below, so bytes must outlive
  // both.
  std::span<const unsigned char> area(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  quorvane::listing::area_variables read = quorvane::listing::read_variables(area);
  EXPECT_EQ(read.fault, "");
  // This must stop the test when the count is wrong, because the loop and the checks after it
  // index read.variables without looking at its size.
  ASSERT_EQ(read.variables.size(), std::size(want));
  for (std::size_t k = 0; k < std::size(want); ++k) {
    const quorvane::listing::area_variable& v = read.variables[k];
    const place& w = want[k];
    EXPECT_EQ(v.kind, w.kind) << w.name;
    EXPECT_EQ(v.name, w.name);
    EXPECT_EQ(v.at, w.at) << w.name;
    EXPECT_EQ(v.size, w.size) << w.name;
    EXPECT_EQ(v.value_at, w.value_at) << w.name;
    EXPECT_EQ(v.dimensions, w.dimensions) << w.name;
    EXPECT_EQ(v.data.size(), w.data_size) << w.name;
    // Numbers and FOR variables have no view, so for them only the size of zero is checked, not
    // the pointer.
    if (w.data_size) {
      // Comparing addresses, not contents, shows that the view lies in the area itself and is no
      // copy.
      EXPECT_EQ(v.data.data(), area.data() + w.data_at) << w.name;
    }
  }
  EXPECT_EQ(read.variables[0].value, 12);
  const quorvane::listing::area_variable& loop = read.variables[3];
  // A FOR variable holds three numbers of five bytes in a row, value, limit and step, then the
  // line and the statement to loop back to: 1 + 15 + 2 + 1 makes its 19 bytes.
  EXPECT_EQ(std::vector<double>({loop.value, loop.limit, loop.step}), std::vector<double>({3, 10, 1}));
  EXPECT_EQ(loop.looping_line, 20u);
  EXPECT_EQ(loop.looping_statement, 2u);
}

}  // namespace
