#include "dos/standard_output.h"

#include <cstdint>

#include "dos/dos_calls.h"

namespace merivane {
namespace dos {

namespace {

// Makes DOS write the size of the file at |handle| to its directory entry,
// where a new handle to the file reads it from.
bool flush(Handle handle) {
  Handle copy;
  return duplicate(handle, &copy) == kNoError && close(copy) == kNoError;
}

// The size of the file |path| names, as a handle of its own sees it.
bool sizeByName(const char* path, std::uint32_t* size) {
  Handle handle;
  if (openForReading(path, &handle) != kNoError) return false;
  const bool known = seek(handle, SeekFrom::End, 0, size) == kNoError;
  // Only read: nothing of it can be lost at its close.
  (void)close(handle);
  return known;
}

// Makes the file at |handle| end at |size|, cut or grown.
bool resize(Handle handle, std::uint32_t size) {
  std::uint32_t position;
  return seek(handle, SeekFrom::Start, size, &position) == kNoError &&
         cutAtPosition(handle) == kNoError && flush(handle);
}

// Whether |path| grows with the file of standard output, of |size| bytes.
bool growsWithStandardOutput(const char* path, std::uint32_t size) {
  if (size == UINT32_MAX) return false;
  std::uint32_t grown = 0;
  const bool grows = resize(kStandardOutput, size + 1) &&
                     sizeByName(path, &grown) && grown == size + 1;
  // Back to the bytes it held; should even that fail, the next message
  // writes over the byte added.
  (void)resize(kStandardOutput, size);
  return grows;
}

}  // namespace

bool isFileOfStandardOutput(const char* path) {
  std::uint16_t information;
  if (deviceInformation(kStandardOutput, &information) != kNoError ||
      (information & kIsDevice) != 0) {
    return false;
  }
  std::uint32_t position;
  if (seek(kStandardOutput, SeekFrom::Current, 0, &position) != kNoError) {
    return false;
  }
  std::uint32_t size;
  std::uint32_t sizeOfPath;
  // The sizes first: most files of another name differ in size already, and
  // standard output's file is left alone.
  const bool same =
      flush(kStandardOutput) &&
      seek(kStandardOutput, SeekFrom::End, 0, &size) == kNoError &&
      sizeByName(path, &sizeOfPath) && sizeOfPath == size &&
      growsWithStandardOutput(path, size);
  // The messages go on where they stopped.
  (void)seek(kStandardOutput, SeekFrom::Start, position, &position);
  return same;
}

}  // namespace dos
}  // namespace merivane
