/*
 * Builds tapes in memory and runs the lister and the converter on them. Line records joined
 * together form an image, which tap_of wraps in a header block and a data block, both framed by
 * tap_block; tzx_of repacks such a file block by block. round_trip ties the programs together: it
 * lists a tape, reads the converter's options out of the listing, converts with them and returns
 * the new file's bytes.
 */
#include "list_support.h"

#include <sstream>
#include <stdexcept>

namespace listtest {

// Nothing is added to body: the caller supplies the closing 0D, and the length counts it.
std::string record(int number, const std::string& body) {
  std::string r;
  r += static_cast<char>(number >> 8);
  r += static_cast<char>(number & 0xFF);
  r += static_cast<char>(body.size() & 0xFF);
  r += static_cast<char>(body.size() >> 8);
  return r + body;
}

std::string tap_block(char flag, const std::string& payload) {
  std::string content = flag + payload;
  // The checksum is the XOR of flag and payload. The length word counts both flag and checksum, so
  // the 17 header bytes from tap_of give 19.
  char sum = 0;
  for (char c : content) sum ^= c;
  content += sum;
  std::string b;
  b += static_cast<char>(content.size() & 0xFF);
  b += static_cast<char>(content.size() >> 8);
  return b + content;
}

std::string tap_of(const std::string& image, const std::string& name, unsigned autostart, std::size_t program_length) {
  // By default the whole image is program; a smaller length leaves the rest as saved variables.
  if (program_length == std::string::npos) program_length = image.size();
  std::string h(1, '\0');
  h += (name + std::string(10, ' ')).substr(0, 10);
  auto word = [&h](std::size_t v) {
    h += static_cast<char>(v & 0xFF);
    h += static_cast<char>(v >> 8 & 0xFF);
  };
  word(image.size());
  word(autostart);
  word(program_length);
  return tap_block('\0', h) + tap_block('\xFF', image);
}

std::string tzx_of(const std::string& tap, const std::string& extra_blocks) {
  std::string tzx = std::string("ZXTape!\x1A\x01\x0D", 10) + extra_blocks;
  for (std::size_t p = 0; p < tap.size();) {
    std::size_t len = static_cast<unsigned char>(tap[p]) | static_cast<unsigned char>(tap[p + 1]) << 8;
    tzx += std::string("\x10\xB8\x0B", 3) + tap.substr(p, len + 2);
    p += len + 2;
  }
  return tzx;
}

// The words of "# quorvane ..." as /bin/sh reads them, the way a user
// pastes the line into a shell.
std::vector<std::string> options_of(const std::string& listing) {
  std::string first = listing.substr(0, listing.find('\n'));
  const std::string lead = "# quorvane";
  if (first.rfind(lead, 0) != 0) throw std::runtime_error("no options line: " + first);
  // Words are separated by zero bytes, so spaces and empty words survive. Without the $# test,
  // printf would print one empty word for no options.
  std::string script = "set -- " + first.substr(lead.size()) + "; [ $# -eq 0 ] || printf '%s\\0' \"$@\"";
  test::result r = test::run_program("/bin/sh", {"-c", script});
  if (r.status != 0) throw std::runtime_error("sh refused the options line: " + first + "\n" + r.err);
  std::vector<std::string> words;
  for (std::size_t p = 0, e; p < r.out.size(); p = e + 1) {
    e = r.out.find('\0', p);
    words.push_back(r.out.substr(p, e - p));
  }
  return words;
}

test::result run_list(const std::vector<std::string>& args, std::string_view input) {
  return test::run_program(QUORVANE_LIST_BIN, args, input);
}

std::string round_trip(const std::string& tape, test::result* listed, const std::vector<std::string>& list_options) {
  test::temp_dir dir;
  std::vector<std::string> list_args = list_options;
  list_args.push_back("-");
  test::result l = run_list(list_args, tape);
  // Stored before the conversion, so the caller has it even if quorvane fails.
  if (listed) *listed = l;
  test::write_file(dir / "listing.bas", l.out);
  std::vector<std::string> args = options_of(l.out);
  args.push_back("-o");
  args.push_back((dir / "out").string());
  args.push_back((dir / "listing.bas").string());
  test::result q = test::run_quorvane(args);
  if (q.status != 0) return "quorvane failed: " + q.err;
  return test::read_file(dir / "out");
}

}  // namespace listtest
