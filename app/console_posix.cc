// The console on POSIX systems: the bytes of each message in one write.

#include <errno.h>
#include <sys/uio.h>
#include <unistd.h>

#include "app/console.h"

namespace merivane {

namespace {

// Writes the |count| parts in |parts| to |fd| in one call where the system
// takes them so, and in as many as it needs otherwise.
void writeOut(int fd, struct iovec* parts, int count) {
  while (count > 0) {
    ssize_t n = ::writev(fd, parts, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // nothing to tell the failure to
    }
    std::size_t done = static_cast<std::size_t>(n);
    while (count > 0 && done >= parts->iov_len) {
      done -= parts->iov_len;
      ++parts;
      --count;
    }
    if (count > 0) {
      parts->iov_base = static_cast<char*>(parts->iov_base) + done;
      parts->iov_len -= done;
    }
  }
}

struct iovec partOf(std::string_view text) {
  return {const_cast<char*>(text.data()), text.size()};
}

int fdOf(ConsoleStream stream) {
  return stream == ConsoleStream::Errors ? STDERR_FILENO : STDOUT_FILENO;
}

}  // namespace

void Console::print(std::string_view text) {
  struct iovec parts[] = {partOf(text)};
  writeOut(fdOf(stream_), parts, 1);
}

void Console::print(std::string_view before, const PathChar* path,
                    std::string_view after) {
  struct iovec parts[] = {partOf(before), partOf(path), partOf(after)};
  writeOut(fdOf(stream_), parts, 3);
}

}  // namespace merivane
