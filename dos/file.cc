/*
 * Wraps one DOS handle, passing the error codes of its opens, reads, writes and explicit closes
 * through succeeded, which keeps the latest failure; later successes do not clear it. An open
 * stores the handle and borrows the path's bytes, so these must last as long as isNamedBy may be
 * called. Reads and writes use the handle unchecked and need a successful open first.
 */
#include "dos/file.h"

#include "dos/dos_errors.h"
#include "dos/standard_output.h"

namespace merivane {

bool File::succeeded(dos::Error error) {
  if (error == dos::kNoError) return true;
  lastError_.code = error;
  return false;
}

File::~File() {
  if (open_) (void)dos::close(handle_);
}

bool File::openForReading(const FilePath& path) {
  name_ = path.c_str();
  open_ = succeeded(dos::openForReading(name_, &handle_));
  return open_;
}

WriteOpen File::openForWriting(const FilePath& path, const File*) {
  name_ = path.c_str();
  // Creating it would cut it at once, before a word of the message.
  if (dos::isFileOfStandardOutput(name_)) return WriteOpen::StandardOutput;
  open_ = succeeded(dos::createOrTruncate(name_, &handle_));
  return open_ ? WriteOpen::Opened : WriteOpen::Failed;
}

bool File::isNamedBy(const FilePath& path) const {
  return name_ != nullptr && sameFile(FilePath(name_), path);
}

IoStatus File::readSome(char* buffer, std::size_t capacity,
                        std::size_t* length) {
  return succeeded(dos::read(handle_, buffer, capacity, length))
             ? IoStatus::Ok
             : IoStatus::Error;
}

IoStatus File::writeAll(const char* data, std::size_t length) {
  // Zero length makes no DOS call. 0xFF00 bytes go out as 0xFE00, then 0x100.
  while (length > 0) {
    std::size_t chunk = length < dos::kMaxTransfer ? length : dos::kMaxTransfer;
    std::size_t written;
    if (!succeeded(dos::write(handle_, data, chunk, &written))) {
      return IoStatus::Error;
    }
    if (written < chunk) {
      (void)succeeded(dos::kDiskFull);
      return IoStatus::Error;
    }
    data += written;
    length -= written;
  }
  return IoStatus::Ok;
}

IoStatus File::close() {
  if (!open_) return IoStatus::Ok;
  // Cleared before the call, so that even after a failed close the destructor does not close the
  // handle again.
  open_ = false;
  return succeeded(dos::close(handle_)) ? IoStatus::Ok : IoStatus::Error;
}

bool sameFile(const FilePath& a, const FilePath& b) {
  char nameA[dos::kTrueNameSize];
  char nameB[dos::kTrueNameSize];
  if (dos::trueName(a.c_str(), nameA) != dos::kNoError ||
      dos::trueName(b.c_str(), nameB) != dos::kNoError) {
    // A name that cannot be resolved counts as different.
    return false;
  }
  for (std::size_t i = 0; i < dos::kTrueNameSize; ++i) {
    if (nameA[i] != nameB[i]) return false;
    // Bytes after the NUL are not compared, as trueName need not have set them.
    if (nameA[i] == '\0') return true;
  }
  return true;
}

}  // namespace merivane
