#include "core/keywords.h"

namespace quorvane {

// ORDER TOKENS: the position of a pair is its code, counted down from 255.
// Ten pairs to a line, with the codes of the first and last pair.
const char* const tokens[] = {
    // 255 .. 246
    "copy", "", "return", "", "clear", "", "draw", "", "cls", "",
    "if", "", "randomize", "randomise", "save", "", "run", "", "plot", "",
    // 245 .. 236
    "print", "", "poke", "", "next", "", "pause", "", "let", "",
    "list", "", "load", "", "input", "", "go sub", "gosub", "go to", "goto",
    // 235 .. 226
    "for", "", "rem", "", "dim", "", "continue", "", "border", "",
    "new", "", "restore", "", "data", "", "read", "", "stop", "",
    // 225 .. 216
    "llist", "", "lprint", "", "out", "", "over", "", "inverse", "",
    "bright", "", "flash", "", "paper", "", "ink", "", "circle", "",
    // 215 .. 206
    "beep", "", "verify", "", "merge", "", "close #", "close#", "open #", "open#",
    "erase", "", "move", "", "format", "", "cat", "", "def fn", "deffn",
    // 205 .. 196
    "step", "", "to", "", "then", "", "line", "", "<>", "",
    ">=", "", "<=", "", "and", "", "or", "", "bin", "",
    // 195 .. 186
    "not", "", "chr$", "", "str$", "", "usr", "", "in", "",
    "peek", "", "abs", "", "sgn", "", "sqr", "", "int", "",
    // 185 .. 176
    "exp", "", "ln", "", "atn", "", "acs", "", "asn", "",
    "tan", "", "cos", "", "sin", "", "len", "", "val", "",
    // 175 .. 166
    "code", "", "val$", "", "tab", "", "at", "", "attr", "",
    "screen$", "", "point", "", "fn", "", "pi", "", "inkey$", "",
    // 165 .. 163
    "rnd", "", "play", "", "spectrum", "",
    nullptr,
};

static_assert(sizeof(tokens) / sizeof(tokens[0]) == 2 * keyword_pairs + 1);
static_assert(token_code(keyword_pairs - 1) == last_token);

}  // namespace quorvane
