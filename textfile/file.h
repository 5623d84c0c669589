// Files by path, for the platforms with a C runtime: POSIX systems and
// Windows.  Read and written in binary mode, so that no runtime changes a
// byte.  The reader and the writer do not know of files; a run
// (run/run.h) makes a file, then its source or sink, then the reader or
// writer over it.  What the system is asked, and how, is file_posix.cc's
// or file_win32.cc's.

#ifndef MERIVANE_TEXTFILE_FILE_H_
#define MERIVANE_TEXTFILE_FILE_H_

#include <cstddef>

#include "textfile/byte_stream.h"
#include "textfile/file_error.h"

namespace merivane {

// A path as the command line gives it: bytes on POSIX systems, wide
// characters on Windows, which reach the file system in any script.
#ifdef _WIN32
using PathChar = wchar_t;
#else
using PathChar = char;
#endif

// Makes the folder |path|, whose parent must exist, if it is missing.
// True when |path| is a folder afterwards, made now or there before; else
// |*error| says why not.
bool createDirectory(const PathChar* path, SystemError* error);

// What a name in a folder is, not following a symbolic link.
enum class EntryKind { Missing, RegularFile, Folder, Other };
struct Entry {
  EntryKind kind = EntryKind::Missing;
  SystemError error;  // when it could not be looked at: Missing
};
Entry entryAt(const PathChar* path);

// Renames the file |from| to |to|, in one step, replacing a file that |to|
// names: a reader of |to| sees the old file or the new one, never a part.
SystemError replaceFile(const PathChar* from, const PathChar* to);
// Removes the file |path|.
SystemError removeFile(const PathChar* path);

// The names in a folder, "." and ".." left out, in the system's order.
class FolderReader {
 public:
  FolderReader() = default;
  ~FolderReader();
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  bool open(const PathChar* path);
  // The next name, or null after the last; valid until the next call.
  const PathChar* next();

 private:
  void* handle_ = nullptr;
};

// A file opened by path, read or written in binary mode.  Closing is
// explicit and checked; a file still open at destruction is closed unchecked.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing regular file, or other readable file that is not a
  // directory, for reading.
  bool openForReading(const PathChar* path);
  // Creates |path|, or opens it if it exists, for writing.  If it turns out
  // to be the regular file |input| (which may be null), or the regular file
  // that standard output writes to, under any name or link, it is closed
  // again untouched.  Otherwise a regular file is
  // truncated to empty; a FIFO or a device is written as it is.
  WriteOpen openForWriting(const PathChar* path, const File* input);
  // Creates |path|, which must not exist yet, for writing.
  bool createNew(const PathChar* path);
  bool isOpen() const { return fd_ >= 0; }
  // Why the last call that failed failed, as the system said.
  SystemError lastError() const { return error_; }

  // Whether |path| names this open file, when it is a regular file: by the
  // same name, another spelling of it, or a link to it.  Two names of one
  // device or FIFO are not told apart: nothing of them is ever truncated.
  bool isNamedBy(const PathChar* path) const;

  // Whether the file, open for reading, is a regular file, which
  // readAgain can read again from its start; a FIFO or a device is not.
  bool canReadAgain() const { return fd_ >= 0 && identity_.regular; }
  // Goes back to the start of a file that canReadAgain; false if it fails.
  bool readAgain();
  // Reads as much as one call gives, retrying on EINTR.
  IoStatus readSome(char* buffer, std::size_t capacity, std::size_t* length);
  // Writes everything, looping on short writes and retrying on EINTR.
  IoStatus writeAll(const char* data, std::size_t length);
  // Closes the file.  Any failure, EINTR included, is an error: what was
  // written may not have reached the file.
  IoStatus close();

  // Which file an open file is: the device and inode on POSIX, the volume
  // serial number and file index on Windows.  Every name and link of a file
  // has the same.
  struct Identity {
    unsigned long long volume = 0;
    unsigned long long index = 0;
    bool regular = false;  // a regular file, which opening can truncate
    bool known = false;
  };

 private:
  bool failed(SystemError error);

  int fd_ = -1;
  Identity identity_;
  SystemError error_;
};

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_FILE_H_
