#include "textfile/text_line_reader.h"

namespace merivane {

namespace {

constexpr char kByteOrderMark[] = {'\xEF', '\xBB', '\xBF'};

}  // namespace

TextLineReader::TextLineReader(ByteSource* source, char* storage,
                               std::size_t storageSize, ScanKernel kernel)
    : source_(source),
      buffer_(storage),
      events_(nullptr),
      scanner_(ByteSet(), kernel) {
  if (storageSize < storageFor(1)) return;
  // The largest window the storage holds; the guess is a little high.
  std::size_t window = (storageSize - storageFor(0)) / 9 * 8 + 16;
  while (storageFor(window) > storageSize) --window;
  window_ = window;
  std::uintptr_t at =
      reinterpret_cast<std::uintptr_t>(buffer_ + window_ + kReadSlack);
  at = (at + alignof(std::uint64_t) - 1) &
       ~(std::uintptr_t{alignof(std::uint64_t)} - 1);
  events_ = reinterpret_cast<std::uint64_t*>(at);
}

void TextLineReader::copyWholeLinesStartingWith(const ByteSet& starts) {
  wholeLineStarts_ = starts;
  scanner_ = BlockScanner(starts, scanner_.kernel());
}

// The first read of the file: enough bytes to tell whether it begins with a
// byte-order mark, however few each read gives.
bool TextLineReader::fillFirst(std::size_t* length) {
  std::size_t have = 0;
  const std::size_t room = window_ > kBomSize ? window_ : kBomSize;
  do {
    std::size_t n = 0;
    if (source_->read(buffer_ + have, room - have, &n) != IoStatus::Ok) {
      failed_ = true;
      return false;
    }
    if (n == 0) {
      atEnd_ = true;
      break;
    }
    have += n;
  } while (have < kBomSize && std::memcmp(buffer_, kByteOrderMark, have) == 0);
  *length = have;
  return true;
}

bool TextLineReader::refill() {
  pos_ = 0;
  end_ = 0;
  while (end_ == 0) {
    if (window_ == 0) failed_ = true;
    if (atEnd_ || failed_) return false;
    std::size_t length = 0;
    const bool first = !started_;
    started_ = true;
    if (first) {
      if (!fillFirst(&length)) return false;
    } else if (source_->read(buffer_, window_, &length) != IoStatus::Ok) {
      failed_ = true;
      return false;
    }
    if (length == 0) {
      atEnd_ = true;
      return false;
    }
    end_ = length;
    // Windows editors begin UTF-8 files with a byte-order mark.  It is not
    // text: left in, it would make the first title an ignored line.
    if (first && end_ >= kBomSize &&
        std::memcmp(buffer_, kByteOrderMark, kBomSize) == 0) {
      end_ -= kBomSize;
      std::memmove(buffer_, buffer_ + kBomSize, end_);
    }
    // What the scanner and the block copies read past the bytes is set, and
    // the same every time.
    std::memset(buffer_ + end_, 0, kScanBlock + kShortCopy);
    // Ctrl-Z ends the input, and the scan stops at it: the bytes after it
    // are never read, and the source is asked for no more.
    const std::size_t scanned = end_;
    const ScanCarry carry =
        scanner_.scan(buffer_, &end_, carry_, events_, &sawWatched_);
    if (end_ != scanned) {
      atEnd_ = true;
      std::memset(buffer_ + end_, 0, kScanBlock + kShortCopy);
    }
    carry_ = carry;
  }
  // The word after the scanner's last, for a look ahead (WindowView).
  events_[BlockScanner::eventWords(end_)] = ~std::uint64_t{0};
  return true;
}

int TextLineReader::nextByte() {
  if (pos_ == end_ && !refill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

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
  if (failed_) return ReadStatus::Error;
  if (n == 0 && !endsLine) return ReadStatus::End;
  deliver(&slowPiece_, lineBuffer_, n, endsLine);
  return ReadStatus::Piece;
}

}  // namespace merivane
