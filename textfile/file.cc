#include "textfile/file.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace merivane {

namespace {

using Identity = File::Identity;

// What opening a file tells of it.
struct Facts {
  Identity id;
  bool directory = false;
  bool empty = false;  // it holds no byte
};

#ifdef _WIN32
// The C runtime counts in unsigned int; larger requests are split.
constexpr std::size_t kMaxTransfer = 1u << 30;

int openPath(const PathChar* path, int flags) {
  // The wide name reaches the file system as given, in any script.
  return _wopen(path, flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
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
bool truncateFd(int fd) { return _chsize(fd, 0) == 0; }

// The volume serial number and the file index tell a file on every name
// and link it has.  A console or another device has none.
Identity identityOf(HANDLE handle) {
  Identity id;
  if (handle == INVALID_HANDLE_VALUE) return id;
  id.regular = GetFileType(handle) == FILE_TYPE_DISK;
  BY_HANDLE_FILE_INFORMATION info;
  if (!id.regular || !GetFileInformationByHandle(handle, &info)) return id;
  id.volume = info.dwVolumeSerialNumber;
  id.index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) |
             info.nFileIndexLow;
  id.regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  id.known = true;
  return id;
}
bool identify(int fd, Facts* facts) {
  struct _stat64 st;
  if (_fstat64(fd, &st) != 0) return false;
  facts->directory = (st.st_mode & _S_IFMT) == _S_IFDIR;
  facts->empty = st.st_size == 0;
  facts->id = identityOf(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
  return true;
}
Identity identityOfPath(const PathChar* path) {
  // Opened for no access at all, which any file allows, and closed at once.
  HANDLE handle = CreateFileW(
      path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Identity();
  Identity id = identityOf(handle);
  CloseHandle(handle);
  return id;
}
// The file the program's messages go to.
Identity identityOfStandardOutput() {
  return identityOf(GetStdHandle(STD_OUTPUT_HANDLE));
}
constexpr int kReadFlags = _O_RDONLY;
constexpr int kWriteFlags = _O_WRONLY | _O_CREAT;
#else
int openPath(const PathChar* path, int flags) {
  return ::open(path, flags | O_CLOEXEC, 0666);
}
long readFd(int fd, char* buffer, std::size_t capacity) {
  return ::read(fd, buffer, capacity);
}
long writeFd(int fd, const char* data, std::size_t length) {
  return ::write(fd, data, length);
}
int closeFd(int fd) { return ::close(fd); }
bool truncateFd(int fd) {
  for (;;) {
    if (::ftruncate(fd, 0) == 0) return true;
    if (errno != EINTR) return false;
  }
}

Identity identityOf(const struct stat& st) {
  Identity id;
  id.volume = static_cast<unsigned long long>(st.st_dev);
  id.index = static_cast<unsigned long long>(st.st_ino);
  id.regular = S_ISREG(st.st_mode);
  id.known = true;
  return id;
}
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
// The file the program's messages go to.
Identity identityOfStandardOutput() {
  struct stat st;
  if (::fstat(STDOUT_FILENO, &st) != 0) return Identity();
  return identityOf(st);
}
constexpr int kReadFlags = O_RDONLY;
// No O_TRUNC: the file is truncated only once it is known not to be the
// input.
constexpr int kWriteFlags = O_WRONLY | O_CREAT;
#endif

// Whether |a| and |b| are one regular file.
bool sameRegularFile(const Identity& a, const Identity& b) {
  return a.known && b.known && a.regular && b.regular && a.volume == b.volume &&
         a.index == b.index;
}

}  // namespace

File::~File() {
  if (fd_ >= 0) closeFd(fd_);
}

bool File::openForReading(const PathChar* path) {
  int fd = openPath(path, kReadFlags);
  if (fd < 0) return false;
  Facts facts;
  // POSIX opens a directory for reading; a code list it is not.
  if (!identify(fd, &facts) || facts.directory) {
    closeFd(fd);
    return false;
  }
  fd_ = fd;
  identity_ = facts.id;
  return true;
}

WriteOpen File::openForWriting(const PathChar* path, const File* input) {
  int fd = openPath(path, kWriteFlags);
  if (fd < 0) return WriteOpen::Failed;
  Facts facts;
  if (!identify(fd, &facts)) {
    closeFd(fd);
    return WriteOpen::Failed;
  }
  // The name may have come to mean the input since it was last looked at;
  // the open file says for certain, before anything of it is lost.
  if (input != nullptr && sameRegularFile(facts.id, input->identity_)) {
    closeFd(fd);
    return WriteOpen::SameFile;
  }
  // Nor may it be the file the messages go to: the last of them would be
  // written over the start of the cheat file.
  if (sameRegularFile(facts.id, identityOfStandardOutput())) {
    closeFd(fd);
    return WriteOpen::StandardOutput;
  }
  // A new file, most often, has nothing to lose.
  if (facts.id.regular && !facts.empty && !truncateFd(fd)) {
    closeFd(fd);
    return WriteOpen::Failed;
  }
  fd_ = fd;
  identity_ = facts.id;
  return WriteOpen::Opened;
}

bool File::isNamedBy(const PathChar* path) const {
  return fd_ >= 0 && sameRegularFile(identity_, identityOfPath(path));
}

IoStatus File::readSome(char* buffer, std::size_t capacity,
                        std::size_t* length) {
  for (;;) {
    long n = readFd(fd_, buffer, capacity);
    if (n >= 0) {
      *length = static_cast<std::size_t>(n);
      return IoStatus::Ok;
    }
    if (errno != EINTR) return IoStatus::Error;
  }
}

IoStatus File::writeAll(const char* data, std::size_t length) {
  while (length > 0) {
    long n = writeFd(fd_, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoStatus::Error;
    }
    // A write that takes nothing would loop for ever.
    if (n == 0) return IoStatus::Error;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return IoStatus::Ok;
}

IoStatus File::close() {
  if (fd_ < 0) return IoStatus::Ok;
  int fd = fd_;
  fd_ = -1;
  // After EINTR the descriptor is gone all the same; the data is not lost.
  if (closeFd(fd) != 0 && errno != EINTR) return IoStatus::Error;
  return IoStatus::Ok;
}

}  // namespace merivane
