#include "textfile/text_file.h"

#include <algorithm>
#include <cstring>

namespace merivane {

TextLineReader::TextLineReader(std::size_t bufferSize)
    : TextLineReader(&fileSource_, bufferSize) {}

TextLineReader::TextLineReader(ByteSource* source, std::size_t bufferSize)
    : fileSource_(&file_),
      source_(source),
      buffer_(std::max<std::size_t>(bufferSize, 1) + kReadSlack) {}

bool TextLineReader::openForReading(const std::filesystem::path& path) {
  return file_.openForReading(path);
}

IoStatus TextLineReader::close() { return file_.close(); }

bool TextLineReader::refill() {
  if (atEnd_ || failed_) return false;
  std::size_t length = 0;
  maskBase_ = kNoBlock;
  if (source_->read(buffer_.data(), buffer_.size() - kReadSlack, &length) !=
      IoStatus::kOk) {
    failed_ = true;
    return false;
  }
  pos_ = 0;
  end_ = length;
  if (length == 0) {
    atEnd_ = true;
    return false;
  }
  // Ctrl-Z ends the input: the bytes behind it are never read, and the
  // source is asked for no more.
  const void* mark = std::memchr(buffer_.data(), kCtrlZ, length);
  if (mark != nullptr) {
    end_ = static_cast<const char*>(mark) - buffer_.data();
    atEnd_ = true;
  }
  return end_ > 0;
}

int TextLineReader::nextByte() {
  if (pos_ == end_ && !refill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

// The general case, a byte at a time: a piece across a refill, a lone CR,
// the end of the input.
ReadStatus TextLineReader::readPieceSlowly() {
  std::size_t n = 0;
  bool endsLine = false;
  while (n < kMaxPieceLength) {
    int c = nextByte();
    if (c == kCR) c = nextByte();
    if (c < 0) break;
    if (c == kLF) {
      endsLine = true;
      break;
    }
    lineBuffer_[n++] = static_cast<char>(c);
  }
  if (failed_) return ReadStatus::kError;
  if (n == 0 && !endsLine) return ReadStatus::kEnd;
  deliver(&slowPiece_, lineBuffer_, n, endsLine);
  return ReadStatus::kPiece;
}

TextLineWriter::TextLineWriter(std::size_t bufferSize)
    : TextLineWriter(&fileSink_, bufferSize) {}

TextLineWriter::TextLineWriter(ByteSink* sink, std::size_t bufferSize)
    : fileSink_(&file_),
      sink_(sink),
      buffer_(std::max<std::size_t>(bufferSize, 1) + kSlack),
      capacity_(buffer_.size() - kSlack) {}

bool TextLineWriter::openForWriting(const std::filesystem::path& path) {
  return file_.openForWriting(path);
}

void TextLineWriter::writeText(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, kLF, end - p));
    if (lf == nullptr) {
      append(p, end - p);
      return;
    }
    append(p, lf - p);
    static const char kCRLF[] = {kCR, kLF};
    append(kCRLF, sizeof kCRLF);
    p = lf + 1;
  }
}

void TextLineWriter::append(const char* data, std::size_t length) {
  while (length > 0 && !failed_) {
    std::size_t room = capacity_ - used_;
    if (length <= room) {
      std::memcpy(buffer_.data() + used_, data, length);
      used_ += length;
      return;
    }
    std::memcpy(buffer_.data() + used_, data, room);
    used_ += room;
    data += room;
    length -= room;
    flush();
  }
}

void TextLineWriter::flush() {
  if (used_ > 0 && !failed_ &&
      sink_->write(buffer_.data(), used_) != IoStatus::kOk) {
    failed_ = true;
  }
  used_ = 0;
}

IoStatus TextLineWriter::close() {
  if (closed_) return failed_ ? IoStatus::kError : IoStatus::kOk;
  closed_ = true;
  flush();
  // Closed even after a failure, and its own failure counts: on a full
  // disk the last write may look fine and the close report the loss.
  if (sink_->close() != IoStatus::kOk) failed_ = true;
  return failed_ ? IoStatus::kError : IoStatus::kOk;
}

}  // namespace merivane
