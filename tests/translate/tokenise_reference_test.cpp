// The fast tokeniser against the plain one it replaced: on every line both
// must leave the same bytes in buf and return the same REM position.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <memory>

#include "support/process.h"
#include "core/keywords.h"
#include "translate/reference_tokeniser.h"
#include "translate/line_stages.h"
#include "translate/tokenise.h"

using namespace test;

namespace {

struct outcome {
  std::array<unsigned char, quorvane::line_size> bytes;  // all of buf
  std::size_t rem;
};

// Runs one tokeniser on text, placed as the converter places a line: a space
// in byte 0 and the text from byte 1, the rest of buf holding old bytes.
template <typename Tokeniser>
outcome run(Tokeniser tokenise, const std::string& text) {
  static auto ctx_owner = std::make_unique<quorvane::line_context>();
  auto& ctx = *ctx_owner;
  ctx.buf.fill(0xAA);
  ctx.lowered.fill(0x55);
  quorvane::load_line(ctx, text);
  std::size_t rem = tokenise(ctx, std::size_t{1});
  return {ctx.buf, rem};
}

// Empty when both agree; otherwise what went wrong, for the failure message.
std::string compare(const std::string& text) {
  outcome want = run(reference::tokenise_keywords, text);
  outcome got = run(quorvane::tokenise_keywords, text);
  if (want.bytes == got.bytes && want.rem == got.rem) return {};
  auto shown = [&](const outcome& o) {
    return to_hex(std::string(reinterpret_cast<const char*>(&o.bytes[1]), text.size())) +
           " rem=" + (o.rem == quorvane::no_rem ? std::string("none") : std::to_string(o.rem));
  };
  return "line " + to_hex(text) + "\n  reference " + shown(want) + "\n  fast      " + shown(got);
}

std::vector<std::string> spellings() {
  std::vector<std::string> all;
  for (int i = 0; quorvane::tokens[i] != nullptr; ++i)
    if (quorvane::tokens[i][0] != 0) all.emplace_back(quorvane::tokens[i]);
  return all;
}

// Two keywords written against each other decide each other's word
// boundaries: INKEY$PRINT takes PRINT first (it comes earlier in the
// table), and only then does the token behind INKEY$ let INKEY$ stand on
// its own.  Every ordered pair, directly joined and across the characters
// that matter at a boundary.
TEST(FastTokeniser, AgreesOnEveryPairOfKeywords) {
  const auto all = spellings();
  const std::vector<std::string> joints = {"", " ", "$", "#", "1", "x", "\"", "  "};
  int failures = 0;
  for (const auto& a : all)
    for (const auto& b : all)
      for (const auto& j : joints) {
        std::string d = compare(a + j + b);
        if (d.empty()) continue;
        ADD_FAILURE() << d;
        if (++failures == 10) return;
      }
}

// Random lines in the shape of BASIC: keywords in all cases, strings
// (doubled quotes, unclosed ones), REMs, operators, BIN literals, labels,
// fill bytes and bytes from 0x80 up, short and up to the longest line.
class line_maker {
 public:
  explicit line_maker(unsigned seed) : rng_(seed), all_(spellings()) {}

  std::string line() {
    std::string s;
    std::size_t limit = pick(20) == 0 ? 2029 : 1 + pick(80);
    while (s.size() < limit) s += piece();
    s.resize(limit < s.size() ? limit : s.size());
    return s;
  }

 private:
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  std::string cased(std::string word) {
    switch (pick(4)) {
      case 0:
        return word;
      case 1:
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return word;
      default:
        for (char& c : word)
          if (pick(2)) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return word;
    }
  }

  std::string piece() {
    static const char* const bits[] = {
        " ",          " ",      "  ",   ":",      ": ",    "(",    ")",    ",",      ";",    "$",    "#",
        "=",          "<",      ">",    "<>",     ">=",    "<=",   "=<",   "<<>",    "1",    "10",   "0x1F",
        "1.5e3",      "a",      "b$",   "x1",     "\t",    "\x01", "\xC4", "\xEA",   "\xFF", "\x80", "@lab",
        "\\a",        "\\@",    "go",   "o",      "rem",   "REM ", "Rem:", "remark", "\"",   "\"\"", "\"go to print\"",
        "\"a\"\"b\"", "binary", "bin ", "BIN   ", "bin0x", "fn",   "def",  "val",    "val$", "to",   "lprint",
        "deffn",      "close",  "open",
    };
    std::size_t k = pick(10);
    if (k < 5) return cased(all_[pick(all_.size())]);
    return cased(bits[pick(std::size(bits))]);
  }

  std::mt19937 rng_;
  std::vector<std::string> all_;
};

TEST(FastTokeniser, AgreesOnGeneratedLines) {
  line_maker make(20260101);
  int failures = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = make.line();
    std::string d = compare(text);
    if (d.empty()) continue;
    ADD_FAILURE() << d;
    if (++failures == 10) return;
  }
}

// Lines that the table order and the search order were made for.
TEST(FastTokeniser, AgreesOnOverlaps) {
  for (const char* text : {"GO TO 10",
                           "GO  TO 10",
                           "goto to",
                           "GO SUB 5: GOSUB 6",
                           "DEF FN a(x)=FN b(x)",
                           "deffn fn",
                           "LET a$=VAL$ b$+VAL c$",
                           "val$val",
                           "valval$",
                           "LPRINT PRINT x",
                           "lprintprint",
                           "BIN 101: BIN1x1F: BIN    0",
                           "binbin 1",
                           "IF a<>b OR c>=d AND e<=f THEN STOP",
                           "a<>=b",
                           "<=>",
                           "INKEY$PRINT",
                           "chr$chr$",
                           "restorestore",
                           "CLOSE #4: OPEN #2",
                           "close#print",
                           "PRINT \"REM\": REM PRINT",
                           "LET remainder=1: REM x",
                           "x REMREM rem",
                           "INPUTIN INKEY$INK",
                           "STEP TO THEN LINE",
                           "SCREEN$ ATTR AT TAB",
                           "",
                           " ",
                           "\"",
                           "rem"}) {
    std::string d = compare(text);
    EXPECT_TRUE(d.empty()) << d;
  }
}

}  // namespace
