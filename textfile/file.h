// Files by path, for the platforms with a C runtime: POSIX systems and
// Windows.  Read and written in binary mode, so that no runtime changes a
// byte.  The reader and the writer do not know of files; the driver makes
// a file, then its source or sink, then the reader or writer over it.

#ifndef MERIVANE_TEXTFILE_FILE_H_
#define MERIVANE_TEXTFILE_FILE_H_

#include <cstddef>
#include <filesystem>

#include "textfile/byte_stream.h"

namespace merivane {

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
  bool openForReading(const std::filesystem::path& path);
  // Creates |path|, or truncates it if it exists, and opens it for writing.
  bool openForWriting(const std::filesystem::path& path);
  bool isOpen() const { return fd_ >= 0; }

  // Reads as much as one call gives, retrying on EINTR.
  IoStatus readSome(char* buffer, std::size_t capacity, std::size_t* length);
  // Writes everything, looping on short writes and retrying on EINTR.
  IoStatus writeAll(const char* data, std::size_t length);
  IoStatus close();

 private:
  int fd_ = -1;
};

// The bytes of a file opened for reading, and a sink into a file opened
// for writing; the file must outlive them.
using FileSource = FileSourceOf<File>;
using FileSink = FileSinkOf<File>;

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_FILE_H_
