#include "textfile/text_file.h"

#include <algorithm>
#include <cstring>

namespace merivane {

namespace {

// Bytes that end the quick scan of a piece: the reader must look at them.
struct SpecialBytes {
  bool table[256] = {};
  constexpr SpecialBytes() {
    table[static_cast<unsigned char>(kCR)] = true;
    table[static_cast<unsigned char>(kLF)] = true;
    table[static_cast<unsigned char>(kCtrlZ)] = true;
  }
};
constexpr SpecialBytes kSpecial;

bool isSpecial(char c) { return kSpecial.table[static_cast<unsigned char>(c)]; }

}  // namespace

TextLineReader::TextLineReader(std::size_t bufferSize)
    : TextLineReader(&fileSource_, bufferSize) {}

TextLineReader::TextLineReader(ByteSource* source, std::size_t bufferSize)
    : fileSource_(&file_),
      source_(source),
      buffer_(std::max<std::size_t>(bufferSize, 1)) {}

bool TextLineReader::openForReading(const std::filesystem::path& path) {
  return file_.openForReading(path);
}

IoStatus TextLineReader::close() { return file_.close(); }

bool TextLineReader::refill() {
  if (atEnd_ || failed_) return false;
  std::size_t length = 0;
  if (source_->read(buffer_.data(), buffer_.size(), &length) != IoStatus::kOk) {
    failed_ = true;
    return false;
  }
  pos_ = 0;
  end_ = length;
  if (length == 0) atEnd_ = true;
  return length > 0;
}

int TextLineReader::nextByte() {
  if (pos_ == end_ && !refill()) return -1;
  char c = buffer_[pos_++];
  if (c == kCtrlZ) {
    // Nothing behind the end mark is ever read.
    atEnd_ = true;
    pos_ = end_;
    return -1;
  }
  return static_cast<unsigned char>(c);
}

ReadStatus TextLineReader::readLine(LinePiece* piece) {
  if (failed_) return ReadStatus::kError;
  piece->beginsLine = atLineStart_;

  // Most pieces lie whole in the read-ahead buffer and hold no CR but the
  // one in front of their LF.  Such a piece is handed out where it lies.
  char* start = buffer_.data() + pos_;
  std::size_t window = std::min(end_ - pos_, kMaxPieceLength);
  std::size_t n = 0;
  while (n < window && !isSpecial(start[n])) ++n;
  if (n < window) {
    if (start[n] == kLF) {
      piece->data = start;
      piece->length = n + 1;
      pos_ += n + 1;
      atLineStart_ = true;
      return ReadStatus::kPiece;
    }
    if (start[n] == kCR && pos_ + n + 1 < end_ && start[n + 1] == kLF) {
      // CR LF reads as LF: the LF takes the place of the CR.
      start[n] = kLF;
      piece->data = start;
      piece->length = n + 1;
      pos_ += n + 2;
      atLineStart_ = true;
      return ReadStatus::kPiece;
    }
  } else if (n == kMaxPieceLength) {
    piece->data = start;
    piece->length = n;
    pos_ += n;
    atLineStart_ = false;
    return ReadStatus::kPiece;
  }
  return readPieceSlowly(piece);
}

// The general case, a byte at a time: a piece across a refill, a lone CR,
// a Ctrl-Z, the end of the input.
ReadStatus TextLineReader::readPieceSlowly(LinePiece* piece) {
  std::size_t n = 0;
  bool endsLine = false;
  while (n < kMaxPieceLength) {
    int c = nextByte();
    if (c == kCR) c = nextByte();
    if (c < 0) break;
    lineBuffer_[n++] = static_cast<char>(c);
    if (c == kLF) {
      endsLine = true;
      break;
    }
  }
  if (failed_) return ReadStatus::kError;
  if (n == 0) return ReadStatus::kEnd;
  lineBuffer_[n] = kNUL;
  piece->data = lineBuffer_;
  piece->length = n;
  atLineStart_ = endsLine;
  return ReadStatus::kPiece;
}

TextLineWriter::TextLineWriter(std::size_t bufferSize)
    : TextLineWriter(&fileSink_, bufferSize) {}

TextLineWriter::TextLineWriter(ByteSink* sink, std::size_t bufferSize)
    : fileSink_(&file_),
      sink_(sink),
      buffer_(std::max<std::size_t>(bufferSize, 1)) {}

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
    std::size_t room = buffer_.size() - used_;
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
