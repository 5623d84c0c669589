/*
 * Maps the file operations of a run onto DOS handles, turning each call's true or false into a
 * status. An open stores the handle and the borrowed name; reads, writes and the close then use
 * the handle, while isNamedBy uses the name.
 */
#include "dos/file.h"

namespace merivane {

File::~File() {
  if (open_) (void)dos::close(handle_);
}

bool File::openForReading(const FilePath& path) {
  open_ = dos::openForReading(path.c_str(), &handle_);
  // Kept even if the open failed, and still there after close.
  name_ = path.c_str();
  return open_;
}

WriteOpen File::openForWriting(const FilePath& path, const File*) {
  // An existing file loses its contents here, so isNamedBy must be asked before.
  open_ = dos::createOrTruncate(path.c_str(), &handle_);
  name_ = path.c_str();
  return open_ ? WriteOpen::Opened : WriteOpen::Failed;
}

bool File::isNamedBy(const FilePath& path) const {
  return name_ != nullptr && sameFile(FilePath(name_), path);
}

IoStatus File::readSome(char* buffer, std::size_t capacity,
                        std::size_t* length) {
  return dos::read(handle_, buffer, capacity, length) ? IoStatus::Ok
                                                      : IoStatus::Error;
}

IoStatus File::writeAll(const char* data, std::size_t length) {
  // Splits long data: 0x10000 bytes go as 0xFE00 and then 0x200. A length of 0 makes no call.
  while (length > 0) {
    std::size_t chunk = length < dos::kMaxTransfer ? length : dos::kMaxTransfer;
    std::size_t written;
    if (!dos::write(handle_, data, chunk, &written)) return IoStatus::Error;
    if (written < chunk) return IoStatus::Error;  // the disk is full
    data += written;
    length -= written;
  }
  return IoStatus::Ok;
}

IoStatus File::close() {
  if (!open_) return IoStatus::Ok;
  // Cleared first, so the destructor does not close the handle again even if this close fails.
  open_ = false;
  return dos::close(handle_) ? IoStatus::Ok : IoStatus::Error;
}

bool sameFile(const FilePath& a, const FilePath& b) {
  char nameA[dos::kTrueNameSize];
  char nameB[dos::kTrueNameSize];
  if (!dos::trueName(a.c_str(), nameA) || !dos::trueName(b.c_str(), nameB)) {
    // A name DOS cannot resolve counts as a different file.
    return false;
  }
  for (std::size_t i = 0; i < dos::kTrueNameSize; ++i) {
    if (nameA[i] != nameB[i]) return false;
    if (nameA[i] == '\0') return true;
  }
  return true;
}

}  // namespace merivane
