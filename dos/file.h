// Files on DOS, by name, through DOS handles: the platform layer under the
// reader and the writer on DOS.  All I/O is binary; DOS itself changes no
// byte of a file read or written through a handle.

#ifndef MERIVANE_DOS_FILE_H_
#define MERIVANE_DOS_FILE_H_

#include <cstddef>

#include "dos/dos_calls.h"
#include "textfile/byte_stream.h"
#include "textfile/file_error.h"

namespace merivane {

// A file name as the command line gave it: drive, directories and an 8.3
// name, in the DOS code page.  It borrows the NUL-terminated bytes, which
// must outlive it.
class FilePath {
 public:
  explicit FilePath(const char* name) : name_(name) {}
  const char* c_str() const { return name_; }

 private:
  const char* name_;
};

// A file opened by name.  Closing is explicit and checked; a file still
// open at destruction is closed unchecked.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file for reading.  DOS opens no directory.
  bool openForReading(const FilePath& path);
  // Creates |path|, or truncates it if it exists, and opens it for writing.
  // DOS has no links, so isNamedBy has told already whether it is |input|;
  // the file of standard output (dos/standard_output.h) is left untouched.
  // Gives Opened, StandardOutput or Failed.
  WriteOpen openForWriting(const FilePath& path, const File* input);
  bool isOpen() const { return open_; }

  // Whether |path| names this file, opened by name: see sameFile.
  bool isNamedBy(const FilePath& path) const;

  // Reads as much as one call gives.
  IoStatus readSome(char* buffer, std::size_t capacity, std::size_t* length);
  // Writes everything.  DOS writes less than it was given only when the
  // disk is full, and that is a failure.
  IoStatus writeAll(const char* data, std::size_t length);
  IoStatus close();

  // DOS's error code for the last call of this file that failed, for the
  // note that says why (describeSystemError, dos/dos_errors.h); 0 if none
  // did.
  SystemError lastError() const { return lastError_; }

 private:
  // Whether |error| is no error; one that is stays as lastError.
  bool succeeded(dos::Error error);

  dos::Handle handle_ = 0;
  bool open_ = false;
  const char* name_ = nullptr;  // as it was opened
  SystemError lastError_;
};

// True if |a| and |b| name one file.  DOS has no links, so a file has one
// canonical name, which TRUENAME gives: drive, full path from the root,
// capitals, backslashes, names cut to 8.3 as DOS cuts them when it opens
// them, "." and ".." resolved, and a SUBST, JOIN or ASSIGN drive traced to
// the drive and folder it stands for.  That tells apart every spelling of a
// name.  It cannot see through two drives that reach one place by means DOS
// does not know of: one host folder mounted twice in an emulator, or one
// share reached through two network names.
bool sameFile(const FilePath& a, const FilePath& b);

}  // namespace merivane

#endif  // MERIVANE_DOS_FILE_H_
