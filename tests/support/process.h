// Running the real quorvane binary from the tests.
#pragma once

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test {

struct result {
  int status = -1;  // exit status, or -1 when the process did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

enum class feed { file, pipe };  // how the input reaches standard input

/// Runs program with args (argv[0] excluded), input on standard input.
result run_program(const std::string& program, const std::vector<std::string>& args, std::string_view input = {},
                   feed how = feed::file);

/// Runs the quorvane binary under test.
result run_quorvane(const std::vector<std::string>& args, std::string_view input = {}, feed how = feed::file);

/// Runs program under a limit of limit_bytes on the size of any file it
/// writes, as a full disk or a quota would stop it: SIGXFSZ is ignored, so
/// that a write past the limit fails with EFBIG ("File too large").
result run_with_file_limit(const std::string& program, const std::vector<std::string>& args, std::size_t limit_bytes);

/// The names of the files in a directory, hidden ones included: what a
/// failed write has left behind.
std::vector<std::string> files_in(const std::filesystem::path& dir);

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, std::string_view data);

/// Bytes from a string of hexadecimal pairs, spaces ignored: "F5 0D".
std::string hex(std::string_view pairs);
/// Hexadecimal pairs of bytes, for readable failure messages.
std::string to_hex(std::string_view bytes);

/// A gtest parameter name from a case's "what" text.
inline constexpr auto case_name = [](const auto& test) {
  std::string n = test.param.what;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
};

/// A gtest parameter name for a case that is named by its text: the
/// case's index, which keeps the name unique, then the letters and digits
/// of the text with each run of anything else one '_', at most 48 of them
/// ("blank" or "marks" for a text without letters or digits).
std::string text_name(std::size_t index, std::string_view text);

/// A fresh directory, removed with everything in it at the end of the test.
struct temp_dir {
  std::filesystem::path path;
  temp_dir();
  ~temp_dir();
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

}  // namespace test
