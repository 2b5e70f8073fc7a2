// A document's lines as quorvane converted them, kept from one change to
// the next, so that a change converts again only the line it touches.
//
// What the converter says is kept line by line, as events: a warning, an
// error that left the line out, or the line translated, each tagged with
// the physical line it belongs to.  A change inside one line that keeps
// the listing's shape (no line made or removed, no continuation, comment
// or label touched, its number and the program's size within bounds)
// converts that line alone, on its own with the number it has in the
// listing; the lines around it say the same as before, since nothing they
// depend on changed.  Any other change converts the whole text again.  The
// checker's verdict and the tokens of a line are kept with its event, and
// taken over by an event of the same text and body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/analysis.h"
#include "lsp/positions.h"
#include "quorvane/quorvane.h"
#include "syntax/check_line.h"
#include "syntax/listing_check.h"

namespace quorvane::lsp {

/// One thing the converter said, about one logical line.
struct line_event {
  enum kind_t { warning, error, line } kind = line;
  int tag = 0;     // the physical line it belongs to, from 1: its logical line's last
  message said;    // warning, error
  int number = 0;  // line: as line_report has them
  std::string text;
  std::vector<line_piece> pieces;
  std::size_t text_start = 0;
  std::vector<unsigned char> body;
  std::vector<std::uint16_t> origin;
  std::vector<label_reference> references;
  // Kept for the next analysis of the same line.
  std::optional<check::verdict> verdict;
  check::machine verdict_for = check::machine::zx48;
  // Where the last analysis put the line, for the next one to copy it
  // from: its first byte there, and the label table's version then.
  std::size_t placed_at = 0;
  unsigned placed_labels = 0;  // 0: not placed

  line_report report() const;
};

class converted_lines {
 public:
  /// Before the text changes: text[from, to) is to be replaced by with.
  void note_change(std::string_view text, const line_index& lines, std::size_t from, std::size_t to,
                   std::string_view with);
  /// The whole text is new.
  void note_new_text() { whole_ = true, others_.clear(); }

  /// Brings the events up to date with the text, in the mode how.
  void update(std::string_view text, const line_index& lines, const check::check_settings& how);

  /// The analysis and the diagnostics of the events, as analyse() and
  /// check::diagnose_listing() make them from the text.  before is what
  /// the last call of facts returned (or an empty analysis): the lines
  /// that did not change are copied from it.
  analysis facts(std::string_view text, const line_index& lines, const analysis& before);
  std::vector<check::diagnostic> diagnose(std::string_view text);

  /// How the last update went: every line converted, or only those changed.
  bool converted_whole() const { return last_whole_; }

 private:
  bool convert_changed(std::string_view text, const line_index& lines);
  void convert_whole(std::string_view text);
  conversion replay(const warning_sink& warn, const line_observer& observer);

  const check::verdict& verdict_of(line_event& e, check::machine m);
  void note_lines(const line_index& lines, std::size_t from, std::size_t to, std::string_view with);

  // What the analysis before knew of a physical line that is not
  // translated: where it began then, and its tokens were those there.
  struct other_line {
    std::size_t start = 0;
    unsigned labels = 0;        // 0: nothing known
    bool continuation = false;  // it went on from the line before
  };

  check::check_settings how_;
  std::vector<line_event> events_;  // in the order of their tags
  std::optional<message> stopped_;  // an error about the whole run, which ended it
  std::size_t image_ = 0;           // the program's bytes, as the converter counts them
  bool whole_ = true, last_whole_ = true;
  std::set<int> changed_;  // physical lines, from 0, changed within themselves
  unsigned labels_ = 1;    // the label table's version, for the lines placed
  std::vector<std::string> label_names_;
  std::vector<other_line> others_;  // by physical line, moved with the changes since
};

}  // namespace quorvane::lsp
