// The calls of file_calls.h on Windows, through the C runtime's
// descriptors and, to tell files apart, the system's handles.

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <windows.h>

#include "textfile/file_calls.h"

namespace merivane {
namespace file_calls {

namespace {

// The C runtime counts in unsigned int; larger requests are split.
constexpr std::size_t kMaxTransfer = 1u << 30;

int openPath(const PathChar* path, int flags) {
  // The system's code of a failure is the last one: one left from an
  // earlier call that went well must not be taken for it.
  SetLastError(0);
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

// A failure of a call of the system leaves its code for GetLastError; one
// that the C runtime found itself has only errno, which is kept above
// kErrnoBase so that the two are told apart.
constexpr unsigned long kErrnoBase = 0x20000000ul;

SystemError fromCode(unsigned long code) {
  SystemError error;
  error.code = code;
  return error;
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
  // The failure to tell is the open's, not this look's.
  SetLastError(ERROR_SHARING_VIOLATION);
  return -1;
}

}  // namespace

SystemError lastError() {
  const unsigned long code = GetLastError();
  if (code != 0) return fromCode(code);
  return fromCode(kErrnoBase + static_cast<unsigned long>(errno));
}

SystemError isADirectory() { return fromCode(ERROR_DIRECTORY); }
SystemError noSpace() { return fromCode(ERROR_DISK_FULL); }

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

int createNew(const PathChar* path) {
  return openPath(path, _O_WRONLY | _O_CREAT | _O_EXCL);
}

long read(int fd, char* buffer, std::size_t capacity) {
  SetLastError(0);
  if (capacity > kMaxTransfer) capacity = kMaxTransfer;
  return _read(fd, buffer, static_cast<unsigned>(capacity));
}

bool seekToStart(int fd) { return _lseeki64(fd, 0, SEEK_SET) == 0; }

long write(int fd, const char* data, std::size_t length) {
  SetLastError(0);
  if (length > kMaxTransfer) length = kMaxTransfer;
  return _write(fd, data, static_cast<unsigned>(length));
}

bool close(int fd) {
  SetLastError(0);
  return _close(fd) == 0;
}

bool truncate(int fd) {
  SetLastError(0);
  return _chsize(fd, 0) == 0;
}

bool makeDirectory(const PathChar* path) {
  if (CreateDirectoryW(path, nullptr)) return true;
  const DWORD why = GetLastError();
  // There already: a folder will do, a file will not.
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return true;
  }
  SetLastError(why);
  return false;
}

EntryKind kindOf(const PathChar* path) {
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::Missing;
  // A link or junction is not followed, as POSIX's lstat does not.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::Other;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
  return EntryKind::RegularFile;
}

bool rename(const PathChar* from, const PathChar* to) {
  return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

bool remove(const PathChar* path) { return DeleteFileW(path) != 0; }

namespace {

// A search of a folder: its handle, and the entry it found last, which
// FindFirstFileW finds at once.
struct FolderSearch {
  HANDLE handle;
  WIN32_FIND_DATAW found;
  bool first;
};

}  // namespace

void* openFolder(const PathChar* path) {
  std::size_t length = wcslen(path);
  wchar_t* pattern =
      static_cast<wchar_t*>(malloc((length + 3) * sizeof(wchar_t)));
  FolderSearch* search = static_cast<FolderSearch*>(malloc(sizeof *search));
  if (pattern == nullptr || search == nullptr) {
    free(pattern);
    free(search);
    return nullptr;
  }
  wmemcpy(pattern, path, length);
  if (length > 0 && path[length - 1] != L'\\' && path[length - 1] != L'/') {
    pattern[length++] = L'\\';
  }
  pattern[length++] = L'*';
  pattern[length] = 0;
  search->handle = FindFirstFileW(pattern, &search->found);
  search->first = true;
  free(pattern);
  if (search->handle == INVALID_HANDLE_VALUE) {
    free(search);
    return nullptr;
  }
  return search;
}

const PathChar* nextInFolder(void* folder) {
  FolderSearch* search = static_cast<FolderSearch*>(folder);
  if (!search->first && !FindNextFileW(search->handle, &search->found)) {
    return nullptr;
  }
  search->first = false;
  return search->found.cFileName;
}

void closeFolder(void* folder) {
  FolderSearch* search = static_cast<FolderSearch*>(folder);
  FindClose(search->handle);
  free(search);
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

std::string_view describeSystemError(SystemError error, char* buffer,
                                     std::size_t size) {
  if (size == 0) return {};
  if (error.code >= file_calls::kErrnoBase) {
    const char* words =
        strerror(static_cast<int>(error.code - file_calls::kErrnoBase));
    std::size_t length = 0;
    while (words[length] != 0 && length < size) {
      buffer[length] = words[length];
      ++length;
    }
    return std::string_view(buffer, length);
  }
  // The system's own words, in the user's language, as UTF-8.
  wchar_t words[256];
  DWORD count = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error.code), 0, words, 256, nullptr);
  // No line end: the message is one line of the program's.
  while (count > 0 && (words[count - 1] == L'\r' || words[count - 1] == L'\n' ||
                       words[count - 1] == L' ')) {
    --count;
  }
  if (count == 0) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, words, static_cast<int>(count), buffer,
                          static_cast<int>(size), nullptr, nullptr);
  return std::string_view(buffer,
                          length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace merivane
