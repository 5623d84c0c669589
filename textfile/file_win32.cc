// The calls of file_calls.h on Windows, through the C runtime's
// descriptors and, to tell files apart, the system's handles.

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "textfile/file_calls.h"

namespace merivane {
namespace file_calls {

namespace {

// The C runtime counts in unsigned int; larger requests are split.
constexpr std::size_t kMaxTransfer = 1u << 30;

int openPath(const PathChar* path, int flags) {
  // The wide name reaches the file system as given, in any script.
  return _wopen(path, flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

// The volume serial number and the file index identify a file under every
// name and link it has.  A console or another device has none.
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

// A descriptor with no access to the file of standard output that |path|
// names, or -1 if it names another or none.
int standardOutputByName(const PathChar* path) {
  HANDLE handle = CreateFileW(
      path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  const Identity id = identityOf(handle);
  const Identity out = identityOf(GetStdHandle(STD_OUTPUT_HANDLE));
  if (id.known && out.known && id.volume == out.volume &&
      id.index == out.index) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                   _O_RDONLY | _O_NOINHERIT);
    if (fd >= 0) return fd;
  }
  CloseHandle(handle);
  return -1;
}

}  // namespace

int openForReading(const PathChar* path) { return openPath(path, _O_RDONLY); }

int openForWriting(const PathChar* path) {
  // No _O_TRUNC: the file is truncated only once it is known not to be the
  // input.
  const int fd = openPath(path, _O_WRONLY | _O_CREAT);
  if (fd >= 0 || GetLastError() != ERROR_SHARING_VIOLATION) return fd;
  // A shell may hold the file of standard output open sharing no writes,
  // as wine's cmd does for >, and then it opens for no writer.
  // It is still standard output's, and refused as such rather than as a
  // file that cannot be created: a handle with no access tells file.cc
  // which file it is, and can change nothing of it.
  return standardOutputByName(path);
}

long read(int fd, char* buffer, std::size_t capacity) {
  if (capacity > kMaxTransfer) capacity = kMaxTransfer;
  return _read(fd, buffer, static_cast<unsigned>(capacity));
}

bool seekToStart(int fd) { return _lseeki64(fd, 0, SEEK_SET) == 0; }

long write(int fd, const char* data, std::size_t length) {
  if (length > kMaxTransfer) length = kMaxTransfer;
  return _write(fd, data, static_cast<unsigned>(length));
}

bool close(int fd) { return _close(fd) == 0; }

bool truncate(int fd) { return _chsize(fd, 0) == 0; }

bool makeDirectory(const PathChar* path) {
  if (CreateDirectoryW(path, nullptr)) return true;
  // There already: a folder will do, a file will not.
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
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

Identity identityOfStandardOutput() {
  return identityOf(GetStdHandle(STD_OUTPUT_HANDLE));
}

}  // namespace file_calls
}  // namespace merivane
