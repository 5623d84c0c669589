// The calls of the operating system that File (file.h) makes, on a file
// descriptor of the C runtime: one set for POSIX systems (file_posix.cc)
// and one for Windows (file_win32.cc), of which the build compiles one.
// What File does with them, and in which order, is file.cc's, the same on
// both.

#ifndef MERIVANE_TEXTFILE_FILE_CALLS_H_
#define MERIVANE_TEXTFILE_FILE_CALLS_H_

#include <cstddef>

#include "textfile/file.h"

namespace merivane {
namespace file_calls {

using Identity = File::Identity;

// What opening a file reports of it.
struct Facts {
  Identity id;
  bool directory = false;
  bool empty = false;  // it holds no byte
};

// Opens an existing file for reading, in binary mode; -1 if it cannot.
int openForReading(const PathChar* path);
// Opens |path| for writing, in binary mode, creating it if it is missing
// and truncating nothing; -1 if it cannot.
int openForWriting(const PathChar* path);
// Reads at most |capacity| bytes: how many, 0 at the end, -1 on failure.
long read(int fd, char* buffer, std::size_t capacity);
// Moves the file at |fd| back to its first byte.
bool seekToStart(int fd);
// Writes some of |length| bytes, at least 1: how many, -1 on failure.
long write(int fd, const char* data, std::size_t length);
// Closes |fd|, which is gone afterwards whatever the result: false when
// written data may not have reached the file.
bool close(int fd);
// Truncates the file open for writing at |fd| to empty.
bool truncate(int fd);

// Makes the folder |path|; true if it is a folder afterwards.
bool makeDirectory(const PathChar* path);

// What the open file |fd| is.
bool identify(int fd, Facts* facts);
// Which file |path| names, without opening it for reading or writing; not
// known when there is none.
Identity identityOfPath(const PathChar* path);
// The file the program's messages go to.
Identity identityOfStandardOutput();

}  // namespace file_calls
}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_FILE_CALLS_H_
