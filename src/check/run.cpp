/*
 * Runs the checker over each file named and folds the results into one exit status. Options are
 * parsed first; then each listing is opened, checked and closed in turn, its diagnostics going
 * through one sink to io.err. A file that cannot be opened is reported and skipped, so the rest
 * are still checked.
 */
#include "check/run.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "check/options.h"
#include "io/files.h"
#include "io/messages.h"
#include "io/options.h"

namespace quorvane::check {

namespace {

struct closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using file = std::unique_ptr<std::FILE, closer>;

// Standard input is read through a temporary copy: labels mode reads a
// listing twice, and the source lines of the diagnostics are read again.
file open_listing(const std::string& name, io::program_io& io) {
  if (name == "-") io.note_input(name);
  file f(name == "-" ? io::seekable_copy(io.in) : io.open(name));
  if (f && io::is_directory(f.get())) {
    // Closing comes before setting errno, since fclose may change it and the caller reads the
    // reason from there.
    f.reset();
    errno = EISDIR;
  }
  return f;
}

}  // namespace

int run(io::program_args args, io::program_io& io) {
  io.program = "quorvane-check";
  // Answered before parsing, which would refuse a lone --help for naming no file.
  if (io::answer_standard_options(args, io.program, usage_text, io, option_table)) return io::done;
  check_options o;
  try {
    o = parse_options(args);
  } catch (const usage_error& e) {
    std::fprintf(io.err, "quorvane-check: %s\n%s", e.message.c_str(), usage_text);
    return io::not_tried;
  }
  std::FILE* err = io.err;
  bool unreadable = false, errors = false;
  text_sink out = [err](std::string_view s) { std::fwrite(s.data(), 1, s.size(), err); };
  for (const std::string& name : o.files) {
    file f = open_listing(name, io);
    if (!f) {
      std::string reason = std::strerror(errno);
      std::fputs(io::about_file(io.program, name, reason).c_str(), err);
      unreadable = true;
      continue;
    }
    check_counts counts = check_listing(f.get(), io::shown_name(name), o.how, out, o.given);
    errors = errors || counts.errors > 0;
  }
  // An unreadable file outranks errors found in others: with both, the status is 2, not 1.
  return unreadable ? io::not_tried : errors ? io::input_at_fault : io::done;
}

}  // namespace quorvane::check
