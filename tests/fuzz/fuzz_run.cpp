// A whole run in-process, through quorvane::run as main calls it.  The
// first three bytes choose the command line (mode, labels options, output
// form and destination, input from a file or a pipe); the rest is the
// listing.  A fatal error (status 1) is a normal end.  After a successful
// run into a file the output is read back and checked: the program image
// must be a well-formed sequence of line records and the tape blocks must
// carry correct lengths and checksums.  After a failed run the output
// files must be as they were before it: empty, or not there at all.
//
// With bit 7 of the first byte set, the command line is free instead: the
// next byte gives a number of words (0 to 15) and each of the following
// bytes picks one word from a list of option letters, groups and values.
// The word behind a "-o" is always a path of ours, so that no run writes
// anywhere else, and the listing's own path is always the last word.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "front/run.h"

namespace {

int in_fd = -1, out_fd = -1;
std::string in_path, out_path, tap_path, tap_dir;

void remove_tap_dir() {
  unlink(tap_path.c_str());
  rmdir(tap_dir.c_str());
}

void check(bool ok) {
  if (!ok) std::abort();
}

std::string fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Line records: number (big-endian, 0 to 9999, increasing), body length
// (little-endian), body ending in ENTER.
void check_image(const unsigned char* p, std::size_t n) {
  check(n < 49152);
  int last = -1;
  std::size_t at = 0;
  while (at < n) {
    check(n - at >= 4);
    int line = p[at] << 8 | p[at + 1];
    std::size_t len = p[at + 2] | p[at + 3] << 8;
    check(line <= 9999 && line > last);
    check(len >= 1 && len <= 4096 && len <= n - at - 4);
    check(p[at + 4 + len - 1] == 0x0D);
    last = line;
    at += 4 + len;
  }
}

// A standard tape block of len bytes, flag first and checksum last.
void check_block(const unsigned char* p, std::size_t len, unsigned char flag) {
  check(len >= 2 && p[0] == flag);
  unsigned char x = 0;
  for (std::size_t i = 0; i < len; ++i) x ^= p[i];
  check(x == 0);
}

void check_tape(const unsigned char* p, std::size_t n, int form) {
  std::size_t at = 0;
  if (form == 2) {
    check(n >= 10 && std::memcmp(p, "ZXTape!\x1A\x01\x0D", 10) == 0);
    at = 10;
    check(n - at >= 2 && p[at] == 0x30);
    at += 2 + p[at + 1];
  }
  std::size_t lens[2];
  for (int b = 0; b < 2; ++b) {
    if (form == 2) {
      check(n - at >= 3 && p[at] == 0x10);
      at += 3;
    }
    check(n - at >= 2);
    std::size_t len = p[at] | p[at + 1] << 8;
    at += 2;
    check(len <= n - at);
    check_block(p + at, len, b == 0 ? 0x00 : 0xFF);
    lens[b] = len;
    if (b == 0) {
      check(len == 19 && p[at + 1] == 0);  // a Program header
      std::size_t prog = p[at + 12] | p[at + 13] << 8;
      std::size_t vars = p[at + 16] | p[at + 17] << 8;
      check(prog == vars);
      lens[0] = prog;
    } else {
      check(len == lens[0] + 2);
      check_image(p + at + 1, len - 2);
    }
    at += len;
  }
  check(at == n);
}

void check_output(const std::string& path, int form) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  check(f != nullptr);
  static std::vector<unsigned char> got(1 << 17);
  std::size_t n = std::fread(got.data(), 1, got.size(), f);
  std::fclose(f);
  if (form == 0)
    check_image(got.data(), n);
  else
    check_tape(got.data(), n, form);
}

// Option words for the free command line; index 0 stands for the output
// paths, which alone may follow a "-o".
const char* const option_words[] = {
    "",
    "-l",
    "-r",
    "-h",
    "-a",
    "-i",
    "-n",
    "-o",
    "-s",
    "-t",
    "-lr",
    "-la",
    "-al",
    "-rl",
    "-x",
    "--",
    "-",
    "@start",
    "@",
    "@a",
    "@seventeen_chars_x",
    "0",
    "1",
    "2",
    "3",
    "9999",
    "10000",
    "-1",
    "1000",
    "1001",
    "abc",
    "a-name-longer-than-ten",
    " 12",
    "+5",
    "12x",
    "99999999999999999999",
};
constexpr std::size_t n_option_words = sizeof option_words / sizeof option_words[0];

const char* const start_values[] = {"0", "1", "10", "9998", "9999"};
const char* const incr_values[] = {"1", "2", "10", "1000"};
const char* const start_labels[] = {"@start", "@a", "@loop", "@"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  in_fd = memfd_create("fuzz-in", 0);
  out_fd = memfd_create("fuzz-out", 0);
  check(in_fd >= 0 && out_fd >= 0);
  in_path = fd_path(in_fd);
  out_path = fd_path(out_fd);
  char dir[] = "/tmp/quorvane-fuzz-XXXXXX";
  check(mkdtemp(dir) != nullptr);
  tap_dir = dir;
  tap_path = tap_dir + "/out.tap";
  std::atexit(remove_tap_dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  unsigned a = data[0], b = data[1], c = data[2];
  data += 3, size -= 3;

  bool labels = a & 1;
  // 0: -r, 1: -t 1, 2: -t 2, 3: the form the output name implies.
  int form_opt = a >> 1 & 3;
  // 0: /dev/null, 1 and 2: a file read back afterwards, 3: a file named *.tap.
  int dest = a >> 3 & 3;
  bool from_pipe = (a & 0x20) && size <= 65536;

  std::vector<std::string> args{"quorvane"};
  bool free_options = a & 0x80;
  if (free_options) {
    args.insert(args.end(), {"-o", "/dev/null"});  // never the default out.tap
    std::size_t k = size > 0 ? data[0] & 15 : 0;
    if (size < 1 + k) return 0;
    const std::string* paths[] = {&out_path, &tap_path};
    for (std::size_t i = 1; i <= k; ++i) {
      std::size_t w = data[i] % n_option_words;
      if (w == 0 || args.back() == "-o")
        args.push_back(*paths[data[i] & 1]);
      else
        args.push_back(option_words[w]);
    }
    data += 1 + k, size -= 1 + k;
    from_pipe = false;
  } else {
    // -o first: behind -r or -t it would choose the form from the name again.
    const std::string& out = dest == 0 ? std::string("/dev/null") : dest == 3 ? tap_path : out_path;
    args.insert(args.end(), {"-o", out});
    if (form_opt == 0) args.push_back("-r");
    if (form_opt == 1 || form_opt == 2) args.insert(args.end(), {"-t", form_opt == 1 ? "1" : "2"});
    if (a & 0x40) args.insert(args.end(), {"-n", "fuzzing-a-long-name"});
    if (labels) {
      args.push_back("-l");
      if (b & 1) args.insert(args.end(), {"-s", start_values[(b >> 1 & 7) % 5]});
      if (b & 0x10) args.insert(args.end(), {"-i", incr_values[b >> 5 & 3]});
    }
    if ((c & 3) == 1) args.insert(args.end(), {"-a", start_labels[c >> 2 & 3]});
    if ((c & 3) == 2) args.insert(args.end(), {"-a", start_values[(c >> 4 & 7) % 5]});
  }

  int pipe_fds[2] = {-1, -1};
  if (from_pipe) {
    check(pipe(pipe_fds) == 0);
    check(static_cast<std::size_t>(write(pipe_fds[1], data, size)) == size);
    close(pipe_fds[1]);
    args.push_back(fd_path(pipe_fds[0]));
  } else {
    check(ftruncate(in_fd, 0) == 0);
    check(static_cast<std::size_t>(pwrite(in_fd, data, size, 0)) == size);
    args.push_back(in_path);
  }
  bool to_files = dest != 0 || free_options;
  if (to_files) check(ftruncate(out_fd, 0) == 0), unlink(tap_path.c_str());

  std::vector<std::string_view> words(args.begin(), args.end());
  quorvane::io::program_io io;
  int status = quorvane::run(words, io);
  if (from_pipe) close(pipe_fds[0]);

  check(status == 0 || status == 1);
  if (labels && from_pipe) check(status == 1);  // a pipe cannot be read twice
  if (status == 1 && to_files) {
    // An error leaves no output at all: the file was never even opened.
    struct stat st;
    check(fstat(out_fd, &st) == 0 && st.st_size == 0);
    check(access(tap_path.c_str(), F_OK) != 0);
  }
  if (status == 0 && dest != 0 && !free_options) {
    int form = form_opt == 0 ? 0 : form_opt == 3 ? (dest == 3 ? 1 : 2) : form_opt;
    check_output(dest == 3 ? tap_path : out_path, form);
  }
  return 0;
}
