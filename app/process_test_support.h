// For the end-to-end tests: a program run as a user runs it, in a folder,
// with its two streams caught apart, and files read and written whole.

#ifndef MERIVANE_APP_PROCESS_TEST_SUPPORT_H_
#define MERIVANE_APP_PROCESS_TEST_SUPPORT_H_

#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace merivane {
namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct ProcessResult {
  std::string out;   // what it printed on standard output
  std::string err;   // and on standard error
  int status = -1;   // its exit status, or 128 and the signal that ended it
  long peakKiB = 0;  // the run's peak resident memory
};

// How a program is run, beyond its arguments.
struct RunLimits {
  // With a limit, the file-size limit is set and SIGXFSZ ignored, as
  // `ulimit -f` with `trap '' XFSZ` would leave a shell.
  rlim_t fileLimit = RLIM_INFINITY;
  // With a file, standard output goes to it, as `> stdoutFile` would send
  // it, not to ProcessResult::out.
  std::filesystem::path stdoutFile;
  // With it and a limit, SIGXFSZ is left as it is by default: the write
  // past the limit ends the program.
  bool fileSizeSignal = false;
};

// Reads all of |fd| into |*text| and closes it.
inline void drain(int fd, std::string* text) {
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text->append(buffer, n);
  close(fd);
}

// Runs |binary| in |dir| with |args|.  Each stream is drained on its own,
// so that neither pipe fills and stalls the program.
inline ProcessResult runProgram(const std::string& binary,
                                const std::filesystem::path& dir,
                                const std::vector<std::string>& args,
                                const RunLimits& limits = RunLimits()) {
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0) return {};
  if (pipe(errPipe) != 0) return {};
#ifdef __GLIBC__
  // The child starts with the test's memory, and its peak counts it; give
  // back what the inputs of earlier runs took.
  malloc_trim(0);
#endif
  pid_t pid = fork();
  if (pid == 0) {
    int out = outPipe[1];
    if (!limits.stdoutFile.empty()) {
      out = open(limits.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0) _exit(126);
    }
    dup2(out, 1);
    dup2(errPipe[1], 2);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (limits.fileLimit != RLIM_INFINITY) {
      struct rlimit limit = {limits.fileLimit, limits.fileLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, limits.fileSizeSignal ? SIG_DFL : SIG_IGN);
    }
    std::vector<char*> argv;
    std::string program = binary;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  ProcessResult result;
  std::thread errors(drain, errPipe[0], &result.err);
  drain(outPipe[0], &result.out);
  errors.join();
  int status;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) return {};
  result.peakKiB = usage.ru_maxrss;
  result.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void writeFile(const std::filesystem::path& path,
                      const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace testing_support
}  // namespace merivane

#endif  // MERIVANE_APP_PROCESS_TEST_SUPPORT_H_
