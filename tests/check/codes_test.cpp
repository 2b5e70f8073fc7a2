// What each diagnostic is about, as its code says it to a program that
// acts on it (the language server's fixes): never read from its words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"
#include "syntax/listing_check.h"
#include "syntax/warning_switches.h"

namespace {

using code = quorvane::message_code;
using quorvane::check::check_settings;

// One listing that must give exactly one diagnostic, with the settings it is checked under and the
// place and code expected. Line and column count from 1, and the column includes the line number.
struct coded_case {
  const char* what;
  std::string listing;
  check_settings how;
  int line;
  std::size_t column;
  code expected;
  bool quorvane;  // quorvane's own message rather than the checker's
};

// The typed warning is off in default settings, so a case that expects it has to ask for it; the
// same goes for the jumps warning below.
check_settings warning_of_typed() {
  check_settings how;
  how.warn_typed = true;
  return how;
}

check_settings labels_mode() {
  check_settings how;
  how.labels = true;
  return how;
}

// Used for the FOR and RETURN cases. As each case allows one diagnostic only, it also shows that
// no other warning fires on those listings.
check_settings every_warning() {
  check_settings how;
  quorvane::check::all_warnings_on(how);
  return how;
}

check_settings warning_of_jumps() {
  check_settings how;
  how.warn_jumps = true;
  return how;
}

class Coded : public testing::TestWithParam<coded_case> {};

TEST_P(Coded, DiagnosticCarriesItsCode) {
  const coded_case& c = GetParam();
  std::vector<quorvane::check::diagnostic> found = quorvane::check::diagnose_listing(c.listing, c.how);
  // This has to be an ASSERT: with an empty result the lines below would read an element that is
  // not there. An extra diagnostic fails the case too.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].line, c.line) << found[0].text;
  EXPECT_EQ(found[0].column, c.column) << found[0].text;
  EXPECT_EQ(found[0].code, c.expected) << found[0].text;
  EXPECT_EQ(found[0].quorvane, c.quorvane) << found[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Coded,
    testing::Values(
        coded_case{"refused_line", "10 PRINT ;;)\n", {}, 1, 12, code::syntax_error, false},
        coded_case{"keyword_variable", "10 LET a=1: PRINT a+paper\n", {}, 1, 21, code::keyword_as_variable, false},
        coded_case{"utf8", "10 PRINT \"\xC2\xA9\"\n", {}, 1, 11, code::utf8_character, false},
        coded_case{"unassigned", "10 PRINT k\n", {}, 1, 10, code::unassigned_variable, false},
        coded_case{"missing_line", "10 GO TO 30\n20 STOP\n", warning_of_jumps(), 1, 10, code::jump_to_missing_line,
                   false},
        coded_case{"refused_when_typed", "10 PRINT BIN 10000000000000000\n", warning_of_typed(), 1, 14,
                   code::refused_when_typed, false},
        coded_case{"empty_label", "@: PRINT 1\nGO TO @\n", labels_mode(), 1, 1, code::empty_label, false},
        coded_case{"colour", "10 BORDER 9\n", {}, 1, 11, code::colour_out_of_range, false},
        coded_case{"subscript", "10 DIM a(2): PRINT a(3)\n", {}, 1, 22, code::subscript_out_of_range, false},
        coded_case{"next", "10 LET i=1: NEXT i\n", {}, 1, 18, code::next_without_for, false},
        coded_case{"for", "10 FOR i=1 TO 2\n", every_warning(), 1, 8, code::for_without_next, false},
        coded_case{"return", "10 RETURN\n", every_warning(), 1, 4, code::return_without_go_sub, false},
        coded_case{"memory", "10 DIM a$(50000)\n", {}, 1, 8, code::out_of_memory, false},
        coded_case{"joined", "10 PRINT \"a\" \"b\"\n", {}, 1, 14, code::joined_strings, false},
        coded_case{"quorvanes_error", "10 PRINT BIN 2\n", {}, 1, 1, code::bad_bin_number, true},
        coded_case{"quorvanes_warning", "10 PRINT \"\\v\"\n", {}, 1, 1, code::unknown_escape, true},
        coded_case{"no_line_numbers", "PRINT 1\nSTOP\n", {}, 1, 1, code::no_line_numbers, true},
        coded_case{"undefined_label", "GO TO @nowhere\n", labels_mode(), 1, 7, code::undefined_label, true},
        coded_case{"redefined_label", "@a: PRINT\n@a: STOP\n", labels_mode(), 2, 1, code::label_redefined, true}),
    [](const auto& test) { return std::string(test.param.what); });

}  // namespace
