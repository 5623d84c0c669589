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

bool createDirectory(const PathChar* path) {
  return file_calls::makeDirectory(path);
}

File::~File() {
  if (fd_ >= 0) (void)file_calls::close(fd_);
}

bool File::openForReading(const PathChar* path) {
  int fd = file_calls::openForReading(path);
  if (fd < 0) return false;
  Facts facts;
  // POSIX opens a directory for reading; a code list it is not.
  if (!file_calls::identify(fd, &facts) || facts.directory) {
    (void)file_calls::close(fd);
    return false;
  }
  fd_ = fd;
  identity_ = facts.id;
  return true;
}

WriteOpen File::openForWriting(const PathChar* path, const File* input) {
  int fd = file_calls::openForWriting(path);
  if (fd < 0) return WriteOpen::Failed;
  Facts facts;
  if (!file_calls::identify(fd, &facts)) {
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
    (void)file_calls::close(fd);
    return WriteOpen::Failed;
  }
  fd_ = fd;
  identity_ = facts.id;
  return WriteOpen::Opened;
}

bool File::isNamedBy(const PathChar* path) const {
  return fd_ >= 0 &&
         sameRegularFile(identity_, file_calls::identityOfPath(path));
}

IoStatus File::readSome(char* buffer, std::size_t capacity,
                        std::size_t* length) {
  long n = file_calls::read(fd_, buffer, capacity);
  if (n < 0) return IoStatus::Error;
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
    if (n <= 0) return IoStatus::Error;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return IoStatus::Ok;
}

IoStatus File::close() {
  if (fd_ < 0) return IoStatus::Ok;
  int fd = fd_;
  fd_ = -1;
  return file_calls::close(fd) ? IoStatus::Ok : IoStatus::Error;
}

}  // namespace merivane
