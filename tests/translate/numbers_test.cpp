// Numbers: where they start and end, their 5-byte forms, BIN literals.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>

#include "e2e/convert.h"
#include "translate/encode.h"
#include "translate/numbers.h"
#include "translate/tokenise.h"

using namespace test;

namespace {

struct number_case {
  std::string text;   // behind PRINT and its space
  std::string bytes;  // what it adds to the body; "" when it is refused
  std::string error = "";
};

class Number : public ::testing::TestWithParam<number_case> {};

TEST_P(Number, GivesBytesOrError) {
  const number_case& c = GetParam();
  std::string body = body_of("PRINT " + c.text);
  // PRINT's token F5 and ENTER are put round the bytes here, so a case lists just what the number
  // adds. When an error is set, bytes is not looked at.
  if (c.error.empty())
    EXPECT_EQ(to_hex(body), to_hex("\xF5" + hex(c.bytes) + "\x0D")) << c.text;
  else
    EXPECT_EQ(body, "error: " + c.error) << c.text;
}

const std::string range = "line 1: exponent out of range (number too big)\n";
// The characters of a number in hexadecimal, then the 0E that marks the hidden form; the case adds
// the five bytes itself. For "1.2" this stands for 31 2E 32 0E.
std::string text(const std::string& s) { return to_hex(s) + " 0E "; }

// Whole numbers up to 65535 take the form 00 00 low high 00, so 256 is 00 00 00 01 00. Others have
// an exponent byte of 128 plus the power of two, then a mantissa from 0.5 up to 1 whose top bit,
// being always set, gives way to the sign. 1.5 is 0.75 * 2^1: exponent 81, mantissa C0 00 00 00
// stored as 40 00 00 00. A minus stays a character of the text, so the form of -5 is that of 5.
INSTANTIATE_TEST_SUITE_P(
    Forms, Number,
    ::testing::Values(
        number_case{"0", "30 0E 00 00 00 00 00"}, number_case{"10", "31 30 0E 00 00 0A 00 00"},
        number_case{"256", "32 35 36 0E 00 00 00 01 00"}, number_case{"65535", "36 35 35 33 35 0E 00 00 FF FF 00"},
        number_case{"65536", "36 35 35 33 36 0E 91 00 00 00 00"}, number_case{"-5", "2D 35 0E 00 00 05 00 00"},
        number_case{".5", "2E 35 0E 80 00 00 00 00"}, number_case{"1.5", "31 2E 35 0E 81 40 00 00 00"},
        number_case{"0.1", "30 2E 31 0E 7D 4C CC CC CD"}, number_case{"1e3", "31 65 33 0E 00 00 E8 03 00"},
        number_case{"65535.0", text("65535.0") + "00 00 FF FF 00"},
        number_case{"65535.5", text("65535.5") + "90 7F FF 80 00"},
        number_case{"100000", text("100000") + "91 43 50 00 00"},
        number_case{"4294967295", text("4294967295") + "A0 7F FF FF FF"},
        number_case{"8589934589", text("8589934589") + "A1 7F FF FF FF"},  // 2^33 - 3 rounds up
        number_case{"8589934591", text("8589934591") + "A1 7F FF FF FF"},  // 2^33 - 1: 32 ones stay
        number_case{"1.7e38", text("1.7e38") + "FF 7F C9 9E 3C"},
        number_case{"3e-39", text("3e-39") + "01 02 AB 1E 28"},
        number_case{"1e-400", text("1e-400") + "00 00 00 00 00"},
        number_case{"-65535", text("-65535") + "00 00 FF FF 00"},
        number_case{"-65536", text("-65536") + "91 00 00 00 00"}, number_case{"0x1F", "30 78 31 46 0E 00 00 1F 00 00"},
        // Long digit runs: 15 digits are read directly, more go to strtod.
        number_case{"123456789012345", text("123456789012345") + "AF 60 91 0C 1C"},
        number_case{"999999999999999", text("999999999999999") + "B2 63 5F A9 32"},
        number_case{"9999999999999999", text("9999999999999999") + "B6 0E 1B C9 BF"},
        number_case{"1234567890123456789", text("1234567890123456789") + "BD 09 10 87 A4"},
        number_case{"0x", "30 0E 00 00 00 00 00 78"}, number_case{"7e", "37 0E 00 00 07 00 00 65"},
        number_case{"+.5", text("+.5") + "80 00 00 00 00"}, number_case{"-.5", text("-.5") + "80 00 00 00 00"},
        number_case{"1.8e38", "", range}, number_case{"2e-39", "", range}, number_case{"1e-320", "", range},
        number_case{"1e999", "", range},
        // Where numbers start: behind a digit a sign starts one, behind a
        // name it does not; the digits of a name never do.
        number_case{"5-3", "35 0E 00 00 05 00 00 2D 33 0E 00 00 03 00 00"},
        number_case{"a-3", "61 2D 33 0E 00 00 03 00 00"}, number_case{"a12", "61 31 32"},
        number_case{"a12-3", "61 31 32 2D 33 0E 00 00 03 00 00"},
        number_case{"1.2.3", text("1.2") + "81 19 99 99 9A " + text(".3") + "7F 19 99 99 9A"},
        number_case{"\"10\"", "22 31 30 22"}, number_case{"a$(2)", "61 24 28 32 0E 00 00 02 00 00 29"},
        // BIN literals: binary, or hexadecimal behind 0x or 1x.
        number_case{"BIN 101", "C4 31 30 31 0E 00 00 05 00 00"},
        number_case{"BIN\t101", "C4 31 30 31 0E 00 00 05 00 00"},
        number_case{"BIN \t 101", "C4 31 30 31 0E 00 00 05 00 00"},
        number_case{"BIN 0x1F", "C4 30 78 31 46 0E 00 00 1F 00 00"},
        number_case{"BIN 0xffff", "C4 " + text("0xffff") + "00 00 FF FF 00"},
        number_case{"BIN 1x10", "C4 31 78 31 30 0E 00 00 10 00 00"},
        number_case{"BIN 1" + std::string(32, '0'), "C4 " + text("1" + std::string(32, '0')) + "00 00 00 00 00"},
        number_case{"BIN 0x100000000", "C4 " + text("0x100000000") + "00 00 00 00 00"},
        number_case{"BIN " + std::string(33, '1'), "C4 " + text(std::string(33, '1')) + "A0 7F FF FF FF"},
        number_case{"BIN 12", "C4 31 0E 00 00 01 00 00 32 0E 00 00 02 00 00"},
        number_case{"BIN 2", "", "line 1: bad BIN number\n"}, number_case{"BIN -1", "", "line 1: bad BIN number\n"},
        number_case{"BIN .5", "", "line 1: bad BIN number\n"},
        number_case{"BIN 0xg", "", "line 1: bad BIN 0x... number\n"},
        number_case{"BIN 0x ", "", "line 1: bad BIN 0x... number\n"},
        number_case{"BIN 0x", "", "line 1: bad BIN 0x... number\n"}),
    [](const auto& test) { return text_name(test.index, test.param.text); });

// Neither digit may be followed by 0E and a form: 31 stays bare between the quotes, and 32 behind
// REM.
TEST(Number, NoFormInStringsOrComments) {
  EXPECT_EQ(to_hex(body_of("PRINT \"1\": REM 2")), to_hex(hex("F5 22 31 22 3A EA 32 0D")));
}

TEST(Number, Dbl2specIsExact) {
  // With exponent 0 the mantissa word holds the bytes 00 low high 00, so 258, which is 0x0102,
  // gives 0x00020100. 65535.5 lies just below 2^16, hence exponent 0x90, and its mantissa FFFF8000
  // loses the top bit. -0.5 gives the same form as 0.5.
  struct {
    double v;
    int exponent;
    std::uint32_t mantissa;
  } cases[] = {
      {0.0, 0, 0},    {-0.0, 0, 0},    {1.0, 0, 0x00010000},        {258.0, 0, 0x00020100},
      {0.5, 0x80, 0}, {-0.5, 0x80, 0}, {65535.5, 0x90, 0x7FFF8000},
  };
  for (const auto& c : cases) {
    // Start values that no case expects, so a result left unwritten is noticed.
    int e = -1;
    std::uint32_t m = 1;
    ASSERT_EQ(quorvane::float_form(c.v, e, m), 1) << c.v;
    EXPECT_EQ(e, c.exponent) << c.v;
    EXPECT_EQ(m, c.mantissa) << c.v;
  }
  int e;
  std::uint32_t m;
  EXPECT_EQ(quorvane::float_form(1.0 / 0.0, e, m), 0);
  // 2^127 is 0.5 * 2^128 and would need the exponent byte 128 + 128 = 256, one too many. At the
  // other end 2^-128 is 0.5 * 2^-127 and gets exponent 1, the smallest left, since 0 marks the
  // whole-number form; 2^-129 would fall on that 0 and is refused.
  EXPECT_EQ(quorvane::float_form(0x1p127, e, m), 0);
  EXPECT_EQ(quorvane::float_form(0x1p-129, e, m), 0);
  EXPECT_EQ(quorvane::float_form(0x1p-128, e, m), 1);
  EXPECT_EQ(e, 1);
}

// The quick decimal reader must give what strtod gives in the "C" locale,
// to the bit and to the character, wherever it reads a number at all.
std::string quick_against_strtod(const std::string& s) {
  // Made once and kept, as the random test comes through here 200000 times. strtod_l with this
  // locale gives the "C" reading whatever locale the process has set.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  double quick = 0;
  std::size_t taken = quorvane::read_decimal_quickly(s, quick);
  // An empty result also means that the quick reader declined, so a test that needs the number to
  // be read must check that separately.
  if (taken == 0) return "";
  char* end = nullptr;
  double slow = strtod_l(s.c_str(), &end, c_locale);
  std::size_t slow_taken = static_cast<std::size_t>(end - s.c_str());
  // The bits are compared because == would hold -0 and 0 equal.
  if (taken == slow_taken && std::memcmp(&quick, &slow, sizeof quick) == 0) return "";
  char msg[160];
  std::snprintf(msg, sizeof msg, "\"%s\": quick %.17g (%zu characters), strtod %.17g (%zu)", s.c_str(), quick, taken,
                slow, slow_taken);
  return msg;
}

TEST(Number, QuickDecimalsReadAsStrtodDoes) {
  // The forms it reads, and where it stops.
  for (const char* s : {"0",
                        "-0",
                        "+0.0",
                        "1.5",
                        ".5",
                        "5.",
                        "96.23",
                        "-.985",
                        "5e-22",
                        "12e22",
                        "1e22",
                        "1E+22",
                        "1e-22",
                        "123456789012345",
                        "0.000000000000000000001",
                        "1.5.3",
                        "1e5e3",
                        "1.e5",
                        "7e",
                        "7e+",
                        "7e-x",
                        "1.5x",
                        "00x1",
                        "3.14159abc",
                        "65535.5",
                        "0.1",
                        "1e3",
                        "000000000000000000001.5",
                        "1.20000000000000",
                        "9.99999999999999e22"}) {
    double v;
    // Needed beside the next check, which passes for a text the quick reader declines. The list
    // goes up to the limits: 15 digits stay below 2^53 and 10^22 is the largest power of ten a
    // double holds exactly, so a single multiplication or division rounds once, as strtod does.
    // "1.20000000000000" has 15 digits and is read; "1.000000000000000" in the next list has 16
    // and is not.
    EXPECT_NE(quorvane::read_decimal_quickly(s, v), 0u) << s;
    EXPECT_EQ(quick_against_strtod(s), "");
  }
  // What it leaves to strtod: no digits, hexadecimal, more digits or a
  // larger power of ten than one exact operation takes.
  for (const char* s : {"", ".", "+", "-.", "e5", "0x1F", "-0X1", "1234567890123456", "1.000000000000000", "1e23",
                        "1e-23", "5e-24", "1e99999", "inf", "nan"}) {
    double v;
    EXPECT_EQ(quorvane::read_decimal_quickly(s, v), 0u) << s;
  }
  // Random numbers in every shape the text of a line gives them.
  std::mt19937 rng(5);
  // May return no digits at all, so texts such as "." or "1e-" turn up as well.
  auto digits = [&](int most) {
    std::string d(std::uniform_int_distribution<int>(0, most)(rng), '0');
    for (char& c : d) c = static_cast<char>('0' + rng() % 10);
    return d;
  };
  // The generator's seed is fixed, so each run tries the same texts. Up to 9 digits on either side
  // of the point make up to 18, past the limit of 15, and exponents up to 99 pass the limit of 22.
  for (int i = 0; i < 200000; ++i) {
    std::string s = rng() % 3 == 0 ? (rng() % 2 ? "-" : "+") : "";
    s += digits(9);
    if (rng() % 2) {
      s += '.';
      s += digits(9);
    }
    if (rng() % 3 == 0) {
      s += rng() % 2 ? "e" : "E";
      s += rng() % 2 ? "-" : "";
      s += digits(2);
    }
    // Behind a lone 0 this makes "0x1", which strtod reads as hexadecimal; the quick reader must
    // decline it or agree.
    if (rng() % 4 == 0) s += "x1";
    ASSERT_EQ(quick_against_strtod(s), "");
  }
}

TEST(Number, DecimalCommaLocaleChangesNothing) {
  // A program that links the converter may have set a locale in which the
  // decimal point is a comma: the listing must still be read the "C" way.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    if (std::getenv("CI")) FAIL() << "the de_DE.UTF-8 locale is missing";
    GTEST_SKIP() << "no de_DE.UTF-8 locale here (scripts/install-test-deps makes one)";
  }
  // Without this check a locale that had no effect would let the test pass and prove nothing.
  ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);  // the locale is in force
  // Called in process, because the locale set above holds for this process alone.
  quorvane::translated_line t = quorvane::translate_line("PRINT 1.5");
  // Set back before the checks below, since a failing ASSERT_TRUE returns at once and would leave
  // the comma locale to later tests.
  std::setlocale(LC_ALL, "C");
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(to_hex(std::string(t.body.begin(), t.body.end())), to_hex(hex("F5 31 2E 35 0E 81 40 00 00 00 0D")));
}

}  // namespace
