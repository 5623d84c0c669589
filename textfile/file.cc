#include "textfile/file.h"

#include "textfile/file_calls.h"

namespace merivane {

namespace {

using file_calls::Facts;
using file_calls::Identity;

// Whether |a| and |b| are one regular file.
bool sameRegularFile(const Identity& a, const Identity& b) {
  return a.known && b.known && a.regular && b.regular && a.volume == b.volume &&
         a.index == b.index;
}

}  // namespace

bool createDirectory(const PathChar* path, SystemError* error) {
  if (file_calls::makeDirectory(path)) return true;
  *error = file_calls::lastError();
  return false;
}

Entry entryAt(const PathChar* path) {
  Entry entry;
  entry.kind = file_calls::kindOf(path);
  if (entry.kind == EntryKind::Missing) entry.error = file_calls::lastError();
  return entry;
}

SystemError replaceFile(const PathChar* from, const PathChar* to) {
  return file_calls::rename(from, to) ? SystemError() : file_calls::lastError();
}

SystemError removeFile(const PathChar* path) {
  return file_calls::remove(path) ? SystemError() : file_calls::lastError();
}

FolderReader::~FolderReader() {
  if (handle_ != nullptr) file_calls::closeFolder(handle_);
}

bool FolderReader::open(const PathChar* path) {
  handle_ = file_calls::openFolder(path);
  return handle_ != nullptr;
}

const PathChar* FolderReader::next() {
  for (;;) {
    const PathChar* name =
        handle_ != nullptr ? file_calls::nextInFolder(handle_) : nullptr;
    if (name == nullptr) return nullptr;
    const bool dot = name[0] == PathChar('.');
    const bool dotDot = dot && name[1] == PathChar('.');
    if (!(dot &&
          (name[1] == PathChar(0) || (dotDot && name[2] == PathChar(0))))) {
      return name;
    }
  }
}

// Keeps the system's reason for a failure that has just happened; false.
bool File::failed(SystemError error) {
  error_ = error;
  return false;
}

File::~File() {
  if (fd_ >= 0) (void)file_calls::close(fd_);
}

bool File::openForReading(const PathChar* path) {
  int fd = file_calls::openForReading(path);
  if (fd < 0) return failed(file_calls::lastError());
  Facts facts;
  if (!file_calls::identify(fd, &facts)) {
    const SystemError error = file_calls::lastError();
    (void)file_calls::close(fd);
    return failed(error);
  }
  // POSIX opens a directory for reading; a code list it is not.
  if (facts.directory) {
    (void)file_calls::close(fd);
    return failed(file_calls::isADirectory());
  }
  fd_ = fd;
  identity_ = facts.id;
  return true;
}

WriteOpen File::openForWriting(const PathChar* path, const File* input) {
  int fd = file_calls::openForWriting(path);
  if (fd < 0) {
    failed(file_calls::lastError());
    return WriteOpen::Failed;
  }
  Facts facts;
  if (!file_calls::identify(fd, &facts)) {
    failed(file_calls::lastError());
    (void)file_calls::close(fd);
    return WriteOpen::Failed;
  }
  // The name may have come to mean the input since it was last looked at;
  // the open file says for certain, before anything of it is lost.
  if (input != nullptr && sameRegularFile(facts.id, input->identity_)) {
    (void)file_calls::close(fd);
    return WriteOpen::SameFile;
  }
  // Nor may it be the file the messages go to: the last of them would be
  // written over the start of the cheat file.
  if (sameRegularFile(facts.id, file_calls::identityOfStandardOutput())) {
    (void)file_calls::close(fd);
    return WriteOpen::StandardOutput;
  }
  // A new file, most often, has nothing to lose.
  if (facts.id.regular && !facts.empty && !file_calls::truncate(fd)) {
    failed(file_calls::lastError());
    (void)file_calls::close(fd);
    return WriteOpen::Failed;
  }
  fd_ = fd;
  identity_ = facts.id;
  return WriteOpen::Opened;
}

bool File::createNew(const PathChar* path) {
  int fd = file_calls::createNew(path);
  if (fd < 0) return failed(file_calls::lastError());
  // A new file is no other file: its identity is not asked for.
  fd_ = fd;
  identity_ = Identity();
  return true;
}

bool File::isNamedBy(const PathChar* path) const {
  return fd_ >= 0 &&
         sameRegularFile(identity_, file_calls::identityOfPath(path));
}

IoStatus File::readSome(char* buffer, std::size_t capacity,
                        std::size_t* length) {
  long n = file_calls::read(fd_, buffer, capacity);
  if (n < 0) {
    failed(file_calls::lastError());
    return IoStatus::Error;
  }
  *length = static_cast<std::size_t>(n);
  return IoStatus::Ok;
}

bool File::readAgain() {
  return canReadAgain() && file_calls::seekToStart(fd_);
}

IoStatus File::writeAll(const char* data, std::size_t length) {
  while (length > 0) {
    long n = file_calls::write(fd_, data, length);
    // A write that takes nothing would loop for ever.
    if (n <= 0) {
      failed(n < 0 ? file_calls::lastError() : file_calls::noSpace());
      return IoStatus::Error;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return IoStatus::Ok;
}

IoStatus File::close() {
  if (fd_ < 0) return IoStatus::Ok;
  int fd = fd_;
  fd_ = -1;
  if (file_calls::close(fd)) return IoStatus::Ok;
  failed(file_calls::lastError());
  return IoStatus::Error;
}

}  // namespace merivane
