// Converts a listing to a TAP file with the library: consumer IN OUT NAME.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <quorvane/quorvane.h>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::string listing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  quorvane::settings how;
  how.form = quorvane::output_form::tap;
  how.name = argv[3];
  how.autostart = 10;
  quorvane::conversion c =
      quorvane::convert(listing, how, [](const quorvane::message& m) { std::fputs(printed(m).c_str(), stderr); });
  if (!c.ok) {
    std::fputs(printed(c.error).c_str(), stderr);
    return 1;
  }
  std::ofstream(argv[2], std::ios::binary)
      .write(reinterpret_cast<const char*>(c.output.data()), static_cast<std::streamsize>(c.output.size()));
  return 0;
}
