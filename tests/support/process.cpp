/*
 * Runs a program as a child process and hands back its exit status, standard output and standard
 * error, beside the file and hexadecimal helpers used to prepare and compare data. run_program()
 * does the work: it makes a temp_dir, points the child's streams at files in it, or standard input
 * at a pipe, waits for the child and reads the files back before the directory is removed. The
 * other two runners only build arguments for it.
 */
#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace test {

// A file that cannot be opened reads as an empty string, with no error.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void write_file(const std::filesystem::path& p, std::string_view data) {
  std::ofstream f(p, std::ios::binary);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Spaces may stand between pairs but not inside one, so "1300 00" and "13 00 00" give the same
// three bytes. std::stoi throws on a pair that does not start with a number.
std::string hex(std::string_view pairs) {
  std::string bytes;
  for (std::size_t i = 0; i < pairs.size();) {
    if (pairs[i] == ' ') {
      ++i;
      continue;
    }
    bytes += static_cast<char>(std::stoi(std::string(pairs.substr(i, 2)), nullptr, 16));
    i += 2;
  }
  return bytes;
}

std::string to_hex(std::string_view bytes) {
  std::string s;
  char b[4];
  // Unsigned, because a negative char would widen to an int such as FFFFFFF5 instead of F5.
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    s += b;
  }
  if (!s.empty()) s.pop_back();
  return s;
}

std::string text_name(std::size_t index, std::string_view text) {
  std::string n = std::to_string(index) + '_';
  for (unsigned char ch : text) {
    // Tested before each character is added, so the index and its '_' count towards the 48.
    if (n.size() >= 48) break;
    if (std::isalnum(ch))
      n += static_cast<char>(ch);
    else if (n.back() != '_')
      n += '_';
  }
  // Index 3 with "a, b!" has become "3_a_b_" and ends as "3_a_b"; with "!!" only "3" is left,
  // which the next step completes.
  if (n.back() == '_') n.pop_back();
  // A text of no letter or digit at all is named by what it is.
  if (n.find('_') == std::string::npos) n += text.find_first_not_of(' ') == text.npos ? "_blank" : "_marks";
  return n;
}

result run_with_file_limit(const std::string& program, const std::vector<std::string>& args, std::size_t limit_bytes) {
  // sh takes the first word after the script as $0, here the limit, and the rest as "$@", the
  // program and its arguments. An ignored signal stays ignored across exec, so the trap reaches
  // the program.
  std::vector<std::string> words{"-c", "trap '' XFSZ; exec prlimit --fsize=\"$0\" -- \"$@\"",
                                 std::to_string(limit_bytes), program};
  words.insert(words.end(), args.begin(), args.end());
  return run_program("/bin/sh", words);
}

std::vector<std::string> files_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory_iterator promises no order; sorted names can be compared with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

temp_dir::temp_dir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "quorvane-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's, so it needs a buffer of its own.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path = tmpl;
}

temp_dir::~temp_dir() {
  std::error_code ec;
  // A test may have taken write permission from the directory, which would stop the removal. The
  // error_code overloads report failure without throwing from a destructor.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path, ec);
}

// Standard output and error go to files, so that no pipe can fill up and
// stall the child; the input comes from a file or through a pipe.
result run_program(const std::string& program, const std::vector<std::string>& args, std::string_view input, feed how) {
  temp_dir dir;
  auto in_path = dir / "stdin", out_path = dir / "stdout", err_path = dir / "stderr";
  write_file(in_path, input);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  int pipe_fd[2] = {-1, -1};
  if (how == feed::pipe) {
    if (pipe(pipe_fd) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_adddup2(&fa, pipe_fd[0], 0);
    // The child must not keep the write end, or its own copy would hold off end of file on its
    // standard input for ever.
    posix_spawn_file_actions_addclose(&fa, pipe_fd[1]);
  } else {
    posix_spawn_file_actions_addopen(&fa, 0, in_path.c_str(), O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid;
  // posix_spawn does not search PATH, and it returns the error number instead of setting errno.
  int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) throw std::runtime_error("cannot start " + program);

  if (how == feed::pipe) {
    // With the child's copy the only read end left, a write after the child has gone fails with
    // EPIPE instead of blocking on a full pipe.
    close(pipe_fd[0]);
    signal(SIGPIPE, SIG_IGN);  // the child may stop reading early
    for (std::size_t done = 0; done < input.size();) {
      ssize_t n = write(pipe_fd[1], input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // This is the child's end of file. It has to come before waitpid, or a child that reads to the
    // end and this process would wait for each other.
    close(pipe_fd[1]);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  result r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = read_file(out_path);
  r.err = read_file(err_path);
  return r;
}

result run_quorvane(const std::vector<std::string>& args, std::string_view input, feed how) {
  return run_program(QUORVANE_BIN, args, input, how);
}

}  // namespace test
