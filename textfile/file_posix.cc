// The calls of file_calls.h on POSIX systems.

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "textfile/file_calls.h"

namespace merivane {
namespace file_calls {

namespace {

Identity identityOf(const struct stat& st) {
  Identity id;
  id.volume = static_cast<unsigned long long>(st.st_dev);
  id.index = static_cast<unsigned long long>(st.st_ino);
  id.regular = S_ISREG(st.st_mode);
  id.known = true;
  return id;
}

}  // namespace

SystemError lastError() {
  SystemError error;
  error.code = static_cast<unsigned long>(errno);
  return error;
}

SystemError isADirectory() {
  SystemError error;
  error.code = EISDIR;
  return error;
}

SystemError noSpace() {
  SystemError error;
  error.code = ENOSPC;
  return error;
}

int openForReading(const PathChar* path) {
  return ::open(path, O_RDONLY | O_CLOEXEC);
}

int openForWriting(const PathChar* path) {
  // No O_TRUNC: the file is truncated only once it is known not to be the
  // input.
  return ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

int createNew(const PathChar* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// A signal that interrupts a read or a write before it moved a byte stops
// nothing: the call is made again.
long read(int fd, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, capacity);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool seekToStart(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0; }

long write(int fd, const char* data, std::size_t length) {
  for (;;) {
    const ssize_t n = ::write(fd, data, length);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Any failure of close is a failure to write, EINTR too: the file system
// may report there that the data did not reach the disk (NFS does), and
// after EINTR it cannot be known whether it did.  The descriptor is not
// closed again: Linux has released it whatever close returns, and another
// thread's file may have its number by then.
bool close(int fd) { return ::close(fd) == 0; }

bool truncate(int fd) {
  for (;;) {
    if (::ftruncate(fd, 0) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool makeDirectory(const PathChar* path) {
  if (::mkdir(path, 0777) == 0) return true;
  // There already, or made by another program meanwhile: a folder will do,
  // anything else will not.
  if (errno != EEXIST) return false;
  struct stat st;
  if (::stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return true;
  // A file has the folder's name: the folder is not one.
  errno = ENOTDIR;
  return false;
}

EntryKind kindOf(const PathChar* path) {
  struct stat st;
  if (::lstat(path, &st) != 0) return EntryKind::Missing;
  if (S_ISREG(st.st_mode)) return EntryKind::RegularFile;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  return EntryKind::Other;
}

bool rename(const PathChar* from, const PathChar* to) {
  return ::rename(from, to) == 0;
}

bool remove(const PathChar* path) { return ::unlink(path) == 0; }

void* openFolder(const PathChar* path) { return ::opendir(path); }

const PathChar* nextInFolder(void* folder) {
  const struct dirent* entry = ::readdir(static_cast<DIR*>(folder));
  return entry != nullptr ? entry->d_name : nullptr;
}

void closeFolder(void* folder) { (void)::closedir(static_cast<DIR*>(folder)); }

bool identify(int fd, Facts* facts) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  facts->directory = S_ISDIR(st.st_mode);
  facts->empty = st.st_size == 0;
  facts->id = identityOf(st);
  return true;
}

Identity identityOfPath(const PathChar* path) {
  struct stat st;
  if (::stat(path, &st) != 0) return Identity();
  return identityOf(st);
}

Identity identityOfStandardOutput() {
  struct stat st;
  if (::fstat(STDOUT_FILENO, &st) != 0) return Identity();
  return identityOf(st);
}

}  // namespace file_calls

std::string_view describeSystemError(SystemError error, char* buffer,
                                     std::size_t size) {
  if (size == 0) return {};
  // strerror's words, copied at once: the next call may change them.
  const char* words = std::strerror(static_cast<int>(error.code));
  std::size_t length = 0;
  while (words[length] != 0 && length < size) {
    buffer[length] = words[length];
    ++length;
  }
  return std::string_view(buffer, length);
}

}  // namespace merivane
