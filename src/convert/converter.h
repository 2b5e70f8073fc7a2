// The converter: the passes over the listing, the line level of the
// input format, line numbering and the program image.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "convert/line_reader.h"
#include "core/limits.h"
#include "quorvane/quorvane.h"
#include "translate/labels.h"
#include "translate/line_context.h"

namespace quorvane {

// One conversion's state, from the first line read to the finished image.
// It is large (the image alone is 48 KB), so it lives on the heap.
class converter {
 public:
  converter(const settings& how, const warning_sink& warn, const line_observer& lines);

  /// Reads the whole listing (twice in labels mode), translates every line
  /// into the image and resolves an auto-start label.  Throws fatal_error.
  void translate_input(byte_source& in);

  std::span<const unsigned char> image() const { return {filebuf_.data(), image_end_}; }
  int autostart() const { return startline_; }

 private:
  long read_logical_line(line_reader& in);
  std::size_t strip_line_end(std::size_t at, std::size_t n, std::size_t max);
  void note_piece(std::size_t offset);
  std::size_t skip_white(std::size_t p) const;
  std::size_t number_given_line();
  std::size_t number_generated_line();
  void handle_line(std::size_t text);
  void report_line(std::size_t text, std::size_t body_length);
  bool next_line(line_reader& in);
  void run_pass(line_reader& in);
  bool failed_in_first_pass(int line) const;
  void append_line_record(int line_number, std::size_t body_length);

  const settings& how_;
  const line_observer& lines_;
  warning_sink warn_;
  line_context ctx_;
  label_table labels_;

  int pass_ = 0;            // 1, and 2 in labels mode
  int line_counter_ = 0;    // physical lines read in this pass
  int current_line_ = -1;   // number of the last line numbered
  int previous_line_ = -1;  // current_line_ when the present line was read
  int startline_;
  bool line_ended_ = true;  // the last physical read took its line end

  // Kept for observers only: the line as read, and its physical pieces.
  std::array<unsigned char, line_size> original_;
  std::array<line_piece, line_size> pieces_;
  std::array<label_reference, line_size> references_;  // of the line reported
  std::size_t piece_count_ = 0;
  std::vector<int> first_pass_failures_;  // keep-going mode, labels mode

  std::array<unsigned char, image_size> filebuf_;
  std::size_t image_end_ = 0;
};

}  // namespace quorvane
