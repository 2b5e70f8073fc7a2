// fuzz_extract: quorvane-tape -x on any file, damaged tapes above all, and
// the rebuild from the script it wrote.  The input is the tape.  A file
// that is no tape, or one cut short, is a normal failure.  A tape taken
// apart is rebuilt from the words of rebuild.sh as the shell reads them
// (bare, in '...', or built by printf); when -x called the rebuild exact,
// it must give the input byte for byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/diag.h"
#include "tapebuilder/build.h"
#include "tapebuilder/extract.h"
#include "tapebuilder/files.h"
#include "tapebuilder/options.h"

using namespace quorvane::tapebuilder;
namespace fs = std::filesystem;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// A directory of this process's own, removed at the end.
struct work_dir {
  fs::path path;
  work_dir() {
    char name[] = "/tmp/fuzz-extract-XXXXXX";
    check(mkdtemp(name) != nullptr);
    path = name;
  }
  ~work_dir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// printf's format as the script writes it: octal escapes and %%.
std::string printf_format(std::string_view f) {
  std::string out;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == '%') {
      out += '%', ++i;
    } else if (f[i] == '\\' && i + 3 < f.size()) {
      out += static_cast<char>((f[i + 1] - '0') * 64 + (f[i + 2] - '0') * 8 + (f[i + 3] - '0'));
      i += 3;
    } else {
      out += f[i];
    }
  }
  return out;
}

// One word of the script from at on: bare, '...' (with \' between two
// of them for a quote), or "$(printf '...')".
std::string shell_word(std::string_view s, std::size_t& at) {
  std::string w;
  constexpr std::string_view printf_start = "\"$(printf '", printf_end = "')\"";
  if (s.substr(at, printf_start.size()) == printf_start) {
    std::size_t end = s.find(printf_end, at + printf_start.size());
    check(end != std::string_view::npos);
    w = printf_format(s.substr(at + printf_start.size(), end - at - printf_start.size()));
    at = end + printf_end.size();
    return w;
  }
  while (at < s.size() && s[at] != ' ' && s[at] != '\n') {
    if (s[at] == '\\' && at + 1 < s.size()) {
      w += s[at + 1], at += 2;
    } else if (s[at] == '\'') {
      std::size_t end = s.find('\'', at + 1);
      check(end != std::string_view::npos);
      w += s.substr(at + 1, end - at - 1);
      at = end + 1;
    } else {
      w += s[at++];
    }
  }
  return w;
}

// The words behind exec "$tape", lines joined where they end in a backslash.
std::vector<std::string> script_words(const std::string& script) {
  std::string_view s = script;
  std::size_t at = s.find("exec \"$tape\" ");
  check(at != std::string_view::npos);
  at += 13;
  std::vector<std::string> words;
  while (at < s.size() && s[at] != '\n') {
    words.push_back(shell_word(s, at));
    while (s.substr(at, 1) == " " || s.substr(at, 4) == " \\\n ") at += s.substr(at, 4) == " \\\n " ? 4 : 1;
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static work_dir dir;
  fs::path tape = dir.path / "t.tzx", parts = dir.path / "parts";
  std::error_code ec;
  fs::remove_all(parts, ec);
  write_file(tape.string(), {data, data + size});
  extraction x;
  try {
    x = extract_tape(tape.string(), parts.string(), false, {});
  } catch (const quorvane::fatal_error&) {
    return 0;
  }
  std::string script = rebuild_script(x.words, tape.string());
  std::vector<std::string> words = script_words(script);
  if (!x.exact) return 0;
  check(words == x.words);
  std::vector<unsigned char> again;
  try {
    again = build_tape(in_directory(parse_options(words), parts.string()), {});
  } catch (const quorvane::fatal_error&) {
    check(false);
  }
  check(again == std::vector<unsigned char>(data, data + size));
  return 0;
}
