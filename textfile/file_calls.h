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

// Why the last call here that failed failed; read at once, before another
// call of the system.
SystemError lastError();
// The system's own numbers for two failures that a call does not report
// as such: a directory opened as a file, a write that took nothing.
SystemError isADirectory();
SystemError noSpace();

// Opens an existing file for reading, in binary mode; -1 if it cannot.
int openForReading(const PathChar* path);
// Opens |path| for writing, in binary mode, creating it if it is missing
// and truncating nothing; -1 if it cannot.
int openForWriting(const PathChar* path);
// Creates |path| for writing, in binary mode, failing if it exists; -1 if
// it cannot.
int createNew(const PathChar* path);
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
// What |path| names, not following a symbolic link.
EntryKind kindOf(const PathChar* path);
// Renames |from| to |to| in one step, replacing the file |to| names.
bool rename(const PathChar* from, const PathChar* to);
bool remove(const PathChar* path);
// A folder's names: a handle, null if it cannot be opened; the next name,
// null after the last; and the handle let go.
void* openFolder(const PathChar* path);
const PathChar* nextInFolder(void* folder);
void closeFolder(void* folder);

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
