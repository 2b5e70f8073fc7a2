// A program of another project on the installed library:
//   consumer convert IN OUT NAME   the listing IN as a TAP file OUT
//   consumer check IN              IN's diagnostics, "LINE:COL: CODE: TEXT"
//   consumer renumber IN           IN renumbered from 100 in steps of 10
//   consumer list IN               the first program of the tape IN as a listing
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include <quorvane/quorvane.h>

namespace {

std::string read_text(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int convert(const std::string& listing, const char* out, const char* name) {
  quorvane::settings how;
  how.form = quorvane::output_form::tap;
  how.name = name;
  how.autostart = 10;
  quorvane::conversion c =
      quorvane::convert(listing, how, [](const quorvane::message& m) { std::fputs(printed(m).c_str(), stderr); });
  if (!c.ok) {
    std::fputs(printed(c.error).c_str(), stderr);
    return 1;
  }
  std::ofstream(out, std::ios::binary)
      .write(reinterpret_cast<const char*>(c.output.data()), static_cast<std::streamsize>(c.output.size()));
  return 0;
}

int check(const std::string& listing) {
  int errors = 0;
  for (const quorvane::check::diagnostic& d : quorvane::check::diagnose_listing(listing, {})) {
    errors += d.kind == quorvane::severity::error;
    std::string code =
        d.code == quorvane::message_code::syntax_error ? "syntax_error" : std::to_string(static_cast<int>(d.code));
    std::printf("%d:%zu: %s: %s\n", d.line, d.column, code.c_str(), d.text.c_str());
  }
  return errors > 0;
}

int renumber(const std::string& listing) {
  quorvane::renumber::request how;
  how.start = 100;
  how.step = 10;
  quorvane::renumber::outcome r = quorvane::renumber::renumber(listing, how);
  if (!r.ok) {
    std::fputs(r.error.c_str(), stderr);
    return 1;
  }
  std::fputs(r.text.c_str(), stdout);
  return 0;
}

int list(const std::string& tape, const char* name) {
  quorvane::list::listed l = quorvane::list::list_file(
      std::span(reinterpret_cast<const unsigned char*>(tape.data()), tape.size()), name);
  std::fputs(l.notes.c_str(), stderr);
  if (!l.ok) {
    std::fputs(l.error.c_str(), stderr);
    return 1;
  }
  std::fputs(l.text.c_str(), stdout);
  return l.exact ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view job = argc > 2 ? argv[1] : "";
  if (job == "convert" && argc == 5) return convert(read_text(argv[2]), argv[3], argv[4]);
  if (job == "check" && argc == 3) return check(read_text(argv[2]));
  if (job == "renumber" && argc == 3) return renumber(read_text(argv[2]));
  if (job == "list" && argc == 3) return list(read_text(argv[2]), argv[2]);
  return 2;
}
