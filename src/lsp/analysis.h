// What a listing says, for every request about it: its program lines with
// their numbers, the tokens of each line as quorvane stored them, the
// labels and every place that names a line.  Made from one conversion of
// the whole text with quorvane's own translation, so that it agrees with
// the converter byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/positions.h"
#include "quorvane/convert.h"
#include "syntax/listing_check.h"
#include "syntax/program_variables.h"

namespace quorvane::lsp {

enum class token_kind { keyword, number, string, escape, label, line_number, comment };

/// A piece of the text, with offsets into the document.
struct token {
  std::size_t at = 0, size = 0;
  token_kind kind = token_kind::keyword;
  unsigned char code = 0;               // keyword: its token; escape: the first byte it writes
  std::array<unsigned char, 5> form{};  // number, label reference: the 5 bytes stored behind it;
                                        // escape: the bytes it writes
  unsigned char written = 0;            // escape: how many bytes it writes
  bool bin = false;                     // number: a BIN literal
};

/// A line of the program, as the converter numbered it.
struct program_line {
  int number = 0;
  int first = 0, last = 0;              // its physical lines, from 0 (more than one when continued)
  std::size_t start = 0;                // document offset of its first byte
  std::size_t head = 0, head_size = 0;  // its number as typed, or its label definition (size 0: none)
  std::size_t text_start = 0;           // where its statements begin, behind the number or label
  std::size_t end = 0;                  // the end of its last physical line
};

struct label_definition {
  std::string name;
  std::size_t at = 0;  // the '@'
  int line = 0;        // the number of the line it names
};

/// A place that names a line: a constant number behind GO TO, GO SUB,
/// RESTORE, RUN, LIST, LLIST or LINE, or a label reference.
struct line_target {
  std::size_t at = 0, size = 0;
  int number = 0;             // the line number written, or the label's line
  int label = -1;             // the label referred to, an index into labels
  unsigned char command = 0;  // the keyword in front of a number; 0 for a label
};

struct analysis {
  check::check_settings how;
  std::vector<program_line> lines;       // in the order of the text
  std::vector<token> tokens;             // in the order of the text
  std::vector<label_definition> labels;  // in the order of their definitions
  std::vector<line_target> targets;      // in the order of the text
  std::vector<std::size_t> comments;     // the '#' lines, by their first byte
  // The program's variables by kind, each with its places in the text.
  std::vector<check::program_variable> variables;

  /// The token holding a document offset (or ending there), or nullptr.
  const token* token_at(std::size_t offset) const;
  /// The first token at or behind an offset, or nullptr.
  const token* first_token_from(std::size_t offset) const;
  /// The program line holding a document offset, or nullptr.
  const program_line* line_at(std::size_t offset) const;
  /// The line with this number, or else the first one after it; nullptr
  /// when the program has no such line.
  const program_line* line_reached(int number) const;
  /// The label named exactly so, or -1.
  int label_named(std::string_view name) const;
};

analysis analyse(std::string_view text, const line_index& lines, const check::check_settings& how);

/// The tokens of a line read off its body, at offsets in its logical line:
/// what the analysis keeps of a line between changes.
struct line_facts {
  std::size_t head = 0, head_size = 0;  // the number or label definition in front (size 0: none)
  bool head_is_token = false;           // a line number, which is a token of its own
  std::vector<token> tokens;
  std::vector<line_target> targets;
};

/// The facts of a translated line, its label references read with labels.
line_facts facts_of_line(const quorvane::line_report& r, const std::vector<label_definition>& labels, bool labels_mode);

/// Puts a translated line and its facts in the analysis.
void place_line(analysis& a, const quorvane::line_report& r, const line_facts& f, const line_index& lines);

/// Puts each line in the analysis, a.labels made already: with place_line,
/// or from what an analysis before knew of the same line.
using line_placer = std::function<void(analysis& a, const quorvane::line_report&)>;
/// Hands the lines of a conversion to an observer.
using line_run = std::function<void(const quorvane::line_observer&)>;

/// Where analyse_lines takes what it knows of the lines from.
struct line_sources {
  line_run run;                           // the lines of the conversion
  line_placer place;                      // each line put in the analysis
  check::verdict_source verdicts;         // the checker's verdict on a line, for its variables; empty: made here
  std::function<void(analysis&)> others;  // the tokens of the lines not translated
};

/// The analysis of the lines that from gives, text being the listing they
/// came from: what analyse() makes of the conversion of text.
analysis analyse_lines(std::string_view text, const line_index& lines, const check::check_settings& how,
                       const line_sources& from);

}  // namespace quorvane::lsp
