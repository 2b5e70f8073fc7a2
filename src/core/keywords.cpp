/*
 * Holds the keywords in lower case, two spellings to a code, and hands out a code's main spelling
 * in capitals. The place in the table is the code: the first pair is 255, so the eleventh, print,
 * is 245. The capitals are made from the table once, at the first request, and keyword_text then
 * returns views into that copy.
 */
#include "core/keywords.h"

namespace quorvane {

// ORDER TOKENS: the position of a pair is its code, counted down from 255.
// Ten pairs to a line, with the codes of the first and last pair.
const char* const tokens[] = {
    // 255 .. 246
    "copy",
    "",
    "return",
    "",
    "clear",
    "",
    "draw",
    "",
    "cls",
    "",
    "if",
    "",
    "randomize",
    "randomise",
    "save",
    "",
    "run",
    "",
    "plot",
    "",
    // 245 .. 236
    "print",
    "",
    "poke",
    "",
    "next",
    "",
    "pause",
    "",
    "let",
    "",
    "list",
    "",
    "load",
    "",
    "input",
    "",
    "go sub",
    "gosub",
    "go to",
    "goto",
    // 235 .. 226
    "for",
    "",
    "rem",
    "",
    "dim",
    "",
    "continue",
    "",
    "border",
    "",
    "new",
    "",
    "restore",
    "",
    "data",
    "",
    "read",
    "",
    "stop",
    "",
    // 225 .. 216
    "llist",
    "",
    "lprint",
    "",
    "out",
    "",
    "over",
    "",
    "inverse",
    "",
    "bright",
    "",
    "flash",
    "",
    "paper",
    "",
    "ink",
    "",
    "circle",
    "",
    // 215 .. 206
    "beep",
    "",
    "verify",
    "",
    "merge",
    "",
    "close #",
    "close#",
    "open #",
    "open#",
    "erase",
    "",
    "move",
    "",
    "format",
    "",
    "cat",
    "",
    "def fn",
    "deffn",
    // 205 .. 196
    "step",
    "",
    "to",
    "",
    "then",
    "",
    "line",
    "",
    "<>",
    "",
    ">=",
    "",
    "<=",
    "",
    "and",
    "",
    "or",
    "",
    "bin",
    "",
    // 195 .. 186
    "not",
    "",
    "chr$",
    "",
    "str$",
    "",
    "usr",
    "",
    "in",
    "",
    "peek",
    "",
    "abs",
    "",
    "sgn",
    "",
    "sqr",
    "",
    "int",
    "",
    // 185 .. 176
    "exp",
    "",
    "ln",
    "",
    "atn",
    "",
    "acs",
    "",
    "asn",
    "",
    "tan",
    "",
    "cos",
    "",
    "sin",
    "",
    "len",
    "",
    "val",
    "",
    // 175 .. 166
    "code",
    "",
    "val$",
    "",
    "tab",
    "",
    "at",
    "",
    "attr",
    "",
    "screen$",
    "",
    "point",
    "",
    "fn",
    "",
    "pi",
    "",
    "inkey$",
    "",
    // 165 .. 163
    "rnd",
    "",
    "play",
    "",
    "spectrum",
    "",
    nullptr,
};

// Two entries a pair and one for the closing nullptr: codes 255 down to 163 make 93 pairs, so 187
// entries. A dropped string stops the build here, but two pairs swapped do not.
static_assert(sizeof(tokens) / sizeof(tokens[0]) == 2 * keyword_pairs + 1);
static_assert(token_code(keyword_pairs - 1) == last_token);

namespace {

// The code itself is the index, so rows below last_token stay empty.
struct capital_spellings {
  char text[256][keyword_room] = {};
  unsigned char size[256] = {};
};

const capital_spellings& capitals() {
  // Built on the first call and kept until the program ends, so views into it stay valid.
  static const capital_spellings k = [] {
    capital_spellings t;
    for (int code = last_token; code <= first_token; ++code) {
      const char* s = main_spelling(code);
      std::size_t n = 0;
      // Only a to z change; a space or a $ stays. A spelling that fills its row has no 0 behind
      // it, which is why the length is stored.
      for (; s[n] && n < keyword_room; ++n)
        t.text[code][n] = s[n] >= 'a' && s[n] <= 'z' ? static_cast<char>(s[n] - 'a' + 'A') : s[n];
      t.size[code] = static_cast<unsigned char>(n);
    }
    return t;
  }();
  return k;
}

}  // namespace

std::string_view keyword_text(int code) {
  // The test comes before the lookup because a negative code would index in front of the arrays; a
  // code out of range gives an empty view.
  if (code < last_token || code > first_token) return {};
  const capital_spellings& k = capitals();
  return {k.text[code], k.size[code]};
}

}  // namespace quorvane
