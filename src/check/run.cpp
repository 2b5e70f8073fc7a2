#include "check/run.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>

#include "check/options.h"

namespace quorvane::check {

namespace {

struct closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using file = std::unique_ptr<std::FILE, closer>;

// Standard input is copied to a temporary file first: labels mode reads a
// listing twice, and the source lines of the diagnostics are read again.
file seekable_copy(std::FILE* in) {
  file copy(std::tmpfile());
  if (!copy) return copy;
  char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
    if (std::fwrite(chunk, 1, n, copy.get()) != n) return nullptr;
  if (std::ferror(in)) return nullptr;
  std::rewind(copy.get());
  return copy;
}

bool is_directory(std::FILE* f) {
  struct stat s;
  return fstat(fileno(f), &s) == 0 && S_ISDIR(s.st_mode);
}

}  // namespace

int run(io::program_args args, io::program_io& io) {
  check_options o;
  try {
    o = parse_options(args);
  } catch (const usage_error& e) {
    std::fprintf(io.err, "quorvane-check: %s\n%s", e.message.c_str(), usage_text);
    return 2;
  }
  if (o.help) return io::answer_help(io, usage_text);
  if (o.version) return io::answer_version(io, "quorvane-check");
  std::FILE* err = io.err;
  bool unreadable = false, errors = false;
  text_sink out = [err](std::string_view s) { std::fwrite(s.data(), 1, s.size(), err); };
  for (const std::string& name : o.files) {
    bool standard = name == "-";
    file f(standard ? seekable_copy(io.in) : file(std::fopen(name.c_str(), "rb")));
    if (f && is_directory(f.get())) {
      f.reset();
      errno = EISDIR;  // fopen opens a directory for reading; reading it fails
    }
    if (!f) {
      std::fprintf(err, "quorvane-check: cannot read %s: %s\n", standard ? "standard input" : name.c_str(),
                   std::strerror(errno));
      unreadable = true;
      continue;
    }
    check_counts counts = check_listing(f.get(), standard ? "<stdin>" : name, o.how, out);
    errors = errors || counts.errors > 0;
  }
  return unreadable ? 2 : errors ? 1 : 0;
}

}  // namespace quorvane::check
