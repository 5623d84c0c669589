#include "textfile/file.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace merivane {

namespace {

#ifdef _WIN32
// The C runtime counts in unsigned int; larger requests are split.
constexpr std::size_t kMaxTransfer = 1u << 30;

int openPath(const std::filesystem::path& path, int flags) {
  // The wide name reaches the file system as given, in any script.
  return _wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}
long readFd(int fd, char* buffer, std::size_t capacity) {
  if (capacity > kMaxTransfer) capacity = kMaxTransfer;
  return _read(fd, buffer, static_cast<unsigned>(capacity));
}
long writeFd(int fd, const char* data, std::size_t length) {
  if (length > kMaxTransfer) length = kMaxTransfer;
  return _write(fd, data, static_cast<unsigned>(length));
}
int closeFd(int fd) { return _close(fd); }
bool isDirectory(int fd) {
  struct _stat64 st;
  return _fstat64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFDIR;
}
constexpr int kReadFlags = _O_RDONLY;
constexpr int kWriteFlags = _O_WRONLY | _O_CREAT | _O_TRUNC;
#else
int openPath(const std::filesystem::path& path, int flags) {
  return ::open(path.c_str(), flags | O_CLOEXEC, 0666);
}
long readFd(int fd, char* buffer, std::size_t capacity) {
  return ::read(fd, buffer, capacity);
}
long writeFd(int fd, const char* data, std::size_t length) {
  return ::write(fd, data, length);
}
int closeFd(int fd) { return ::close(fd); }
bool isDirectory(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}
constexpr int kReadFlags = O_RDONLY;
constexpr int kWriteFlags = O_WRONLY | O_CREAT | O_TRUNC;
#endif

}  // namespace

File::~File() {
  if (fd_ >= 0) closeFd(fd_);
}

bool File::openForReading(const std::filesystem::path& path) {
  int fd = openPath(path, kReadFlags);
  if (fd < 0) return false;
  // POSIX opens a directory for reading; a code list it is not.
  if (isDirectory(fd)) {
    closeFd(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool File::openForWriting(const std::filesystem::path& path) {
  fd_ = openPath(path, kWriteFlags);
  return fd_ >= 0;
}

IoStatus File::readSome(char* buffer, std::size_t capacity,
                        std::size_t* length) {
  for (;;) {
    long n = readFd(fd_, buffer, capacity);
    if (n >= 0) {
      *length = static_cast<std::size_t>(n);
      return IoStatus::kOk;
    }
    if (errno != EINTR) return IoStatus::kError;
  }
}

IoStatus File::writeAll(const char* data, std::size_t length) {
  while (length > 0) {
    long n = writeFd(fd_, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoStatus::kError;
    }
    // A write that takes nothing would loop for ever.
    if (n == 0) return IoStatus::kError;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return IoStatus::kOk;
}

IoStatus File::close() {
  if (fd_ < 0) return IoStatus::kOk;
  int fd = fd_;
  fd_ = -1;
  // After EINTR the descriptor is gone all the same; the data is not lost.
  if (closeFd(fd) != 0 && errno != EINTR) return IoStatus::kError;
  return IoStatus::kOk;
}

}  // namespace merivane
