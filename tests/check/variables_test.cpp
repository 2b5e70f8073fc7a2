// The program's variables: each listing's variables written one to a line
// as "KIND NAME: ROLE LINE:OFFSET+SIZE, ..." (line from 1, the byte offset
// of the name in that line, its bytes), so that a case shows at once the
// kind found, what each statement does and where the name stands.
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"
#include "syntax/program_variables.h"

namespace {

using namespace quorvane::check;

// The cast makes the role's value the index, so these thirteen words have to stand in the order of
// variable_role's enumerators, counted from 0. A role added to the enum needs its word here at the
// same position, and a changed word changes the expected texts below.
const char* role_name(variable_role r) {
  static const char* const names[] = {"used", "let",  "input", "input-line", "read",    "for",  "next",
                                      "dim",  "load", "param", "def-fn",     "fn-call", "saved"};
  return names[static_cast<int>(r)];
}

// Writes the variables in the order they are given, one line each, so a case checks that order as
// well as the contents. In the cases below it is the order of first appearance: a(), a and a$ for
// a line that dimensions a before it assigns the other two.
std::string described(const std::vector<program_variable>& vars) {
  std::string s;
  for (const program_variable& v : vars) {
    s += kind_name(v) + " " + v.shown() + ":";
    const char* comma = " ";
    for (const variable_occurrence& o : v.occurrences) {
      // The role is made a std::string first because comma is a plain pointer, and two char
      // pointers cannot be added. The bounds follow the role without a space and bring their own
      // brackets, as in "dim(10,3) 1:7+1"; for the other roles expected below they add nothing.
      s += comma + std::string(role_name(o.role)) + o.bounds + " " + std::to_string(o.place.line) + ":" +
           std::to_string(o.place.offset) + "+" + std::to_string(o.place.size);
      // Only the first occurrence follows the colon with a bare space; those after it are set off
      // by a comma.
      comma = ", ";
    }
    s += "\n";
  }
  return s;
}

// The cases below leave the settings at their defaults, so their listings carry their own line
// numbers.
std::string variables_of(const std::string& listing, check_settings how = {}) {
  return described(program_variables(listing, how));
}

// The expected text must match described() to the byte, with the newline that ends each variable's
// line.
struct variables_case {
  const char* what;
  const char* listing;
  const char* variables;
};

class Variables : public testing::TestWithParam<variables_case> {};

// The listing is added to a failure's output, since the two texts compared do not show it.
TEST_P(Variables, AreFoundByKindWithTheirPlaces) {
  EXPECT_EQ(variables_of(GetParam().listing), GetParam().variables) << GetParam().listing;
}

// Offsets count from 0 and take in the line number: in "10 LET a=1: INPUT b" the a stands behind
// seven bytes, at 1:7, and the b behind eighteen, at 1:18. Sizes are bytes of the listing, not of
// the name shown: p\{97}per is listed as paper but has size 9, and "My  Score" has 9 where MYSCORE
// has 7. For saved variables the offset counts from the comment's #, which puts the a of "# a = 1"
// at 2.
INSTANTIATE_TEST_SUITE_P(
    Checker, Variables,
    testing::Values(
        variables_case{"each statement that gives a value",
                       "10 LET a=1: INPUT b: INPUT LINE c$: READ d\n20 FOR i=1 TO 2: NEXT i\n30 DATA 1\n",
                       "number a: let 1:7+1\n"
                       "number b: input 1:18+1\n"
                       "string c$: input-line 1:32+2\n"
                       "number d: read 1:41+1\n"
                       "FOR control variable i: for 2:7+1, next 2:22+1\n"},
        variables_case{"a long name read with its spaces and its cases, one variable",
                       "10 LET my score=1\n20 PRINT My  Score+MYSCORE\n",
                       "number myscore: let 1:7+8, used 2:9+9, used 2:19+7\n"},
        variables_case{"a, a() and a$ are three variables; a FOR's letter is the number's",
                       "10 DIM a(10,3): LET a=2: LET a$=\"x\"\n20 FOR a=1 TO a(1,1): PRINT a$\n",
                       "numeric array a(): dim(10,3) 1:7+1, used 2:14+1\n"
                       "FOR control variable a: let 1:20+1, for 2:7+1\n"
                       "string a$: let 1:29+2, used 2:28+2\n"},
        variables_case{"a DIM makes the string of its letter an array",
                       "10 LET s$=\"ab\"\n20 DIM s$(5)\n30 PRINT s$(2)\n",
                       "string array s$(): let 1:7+2, dim(5) 2:7+2, used 3:9+2\n"},
        variables_case{"a DEF FN's parameters are its own; its other names the program's",
                       "10 DEF FN f(x,y$)=x*LEN y$+z\n20 LET x=FN f(2,\"ab\")\n",
                       "function FN f: def-fn 1:10+1, fn-call 2:12+1\n"
                       "parameter of FN f x: param 1:12+1, used 1:18+1\n"
                       "parameter of FN f y$: param 1:14+2, used 1:24+2\n"
                       "number z: used 1:27+1\n"
                       "number x: let 2:7+1\n"},
        variables_case{"the subscripts and slices read, the target is given the value", "10 LET b$(i TO j)=c$(k)\n",
                       "string b$: let 1:7+2\n"
                       "number i: used 1:10+1\n"
                       "number j: used 1:15+1\n"
                       "string c$: used 1:18+2\n"
                       "number k: used 1:21+1\n"},
        variables_case{"LOAD DATA gives an array its values; SAVE DATA reads it",
                       "10 LOAD \"\" DATA q(): SAVE \"x\" DATA q()\n", "numeric array q(): load 1:16+1, used 1:35+1\n"},
        variables_case{"INPUT's prompt in brackets reads", "10 INPUT (p$);n\n",
                       "string p$: used 1:10+2\n"
                       "number n: input 1:14+1\n"},
        variables_case{"a name in a string or a REM is none", "10 PRINT \"a\";b: REM c\n", "number b: used 1:13+1\n"},
        variables_case{"a continued line: each place in its own physical line", "10 LET a=1: \\\nPRINT a\n",
                       "number a: let 1:7+1, used 2:6+1\n"},
        variables_case{"an escaped letter keeps a keyword's name a variable", "10 LET p\\{97}per=1: PRINT p\\{97}per\n",
                       "number paper: let 1:7+9, used 1:26+9\n"},
        variables_case{"the saved variables give values, as the comments show them",
                       "10 PRINT a;k$;d(1);c$(1);i\n# a = 1\n# k$ = \"hi\"\n# DIM d(2) = 5,6\n"
                       "# DIM c$(3) = \"abc\"\n# FOR i = 1 TO 3 STEP 1 (looping to line 20:2)\n",
                       "number a: used 1:9+1, saved 2:2+1\n"
                       "string k$: used 1:11+2, saved 3:2+2\n"
                       "numeric array d(): used 1:14+1, saved 4:6+1\n"
                       "string array c$(): used 1:19+2, saved 5:6+2\n"
                       "FOR control variable i: used 1:25+1, saved 6:6+1\n"},
        variables_case{"a line the checker refuses gives the names in front of the error", "10 LET a=b+: LET c=1\n",
                       "number a: let 1:7+1\n"
                       "number b: used 1:9+1\n"}),
    [](const auto& c) { return test::text_name(c.index, c.param.what); });

// With the default numbering the first statement line gets 10 and each next one 2 more. The label
// standing alone takes no number, so LET is 10, GO TO 12 and PRINT 14.
TEST(Variables, LabelsModeLinesAreNumberedAsTheConverterNumbersThem) {
  check_settings how;
  how.labels = true;
  std::vector<program_variable> vars = program_variables("@start:\nLET n=1\nGO TO @start\nPRINT n\n", how);
  // The checks below index into both vectors, so a wrong size has to end the test here.
  ASSERT_EQ(vars.size(), 1u);
  ASSERT_EQ(vars[0].occurrences.size(), 2u);
  EXPECT_EQ(vars[0].occurrences[0].program_line, 10);
  EXPECT_EQ(vars[0].occurrences[1].program_line, 14);
  // Addresses are compared, not contents: first_assignment() has to point into the variable's own
  // occurrences, here at the LET. Such a pointer holds only as long as that vector is neither
  // changed nor destroyed.
  EXPECT_EQ(vars[0].first_assignment(), &vars[0].occurrences[0]);
}

}  // namespace
