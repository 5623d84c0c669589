/*
 * Joins the pieces that a TextLineReader gives into whole lines and hands them to a listener,
 * which can end the reading after a line. ReplaySource can stand below such a reader: a first pass
 * copies what it takes from the source into the caller's storage, and after replay() that copy is
 * served before the source is read on.
 */
#include "export/file_lines.h"

#include <cstring>
#include <string>

namespace merivane {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') ||
         (c >= 'a' && c <= 'f');
}

}  // namespace

std::string_view strippedLine(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

bool codeShaped(std::string_view text) {
  if (text.size() < 8) return false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (!isHex(text[i])) return false;
  }
  return true;
}

LinesStatus readLines(TextLineReader* reader, LineListener* listener) {
  std::string line;
  std::uint64_t number = 0;
  bool open = false;  // a line has begun and not yet been heard
  LinePiece piece;
  for (;;) {
    const ReadStatus status = reader->readLine(&piece);
    if (status == ReadStatus::Error) return LinesStatus::ReadError;
    if (status == ReadStatus::End) break;
    if (piece.beginsLine()) {
      // A line can begin while the one before is still open, its end never reported; that one must
      // be heard before its text is cleared.
      if (open) {
        listener->line(number, line);
        if (!listener->wantsMore()) return LinesStatus::Ok;
      }
      line.clear();
      ++number;
      open = true;
    }
    // With 4090 bytes held, a piece of 10 adds 6. Later pieces add nothing but are still read, so
    // the line's end is found and the count stays right.
    if (line.size() < LineListener::kMaxLineBytes) {
      line.append(
          piece.text().substr(0, LineListener::kMaxLineBytes - line.size()));
    }
    if (piece.endsLine() && open) {
      listener->line(number, line);
      open = false;
      if (!listener->wantsMore()) return LinesStatus::Ok;
    }
  }
  if (open) listener->line(number, line);
  return LinesStatus::Ok;
}

IoStatus ReplaySource::read(char* buffer, std::size_t capacity,
                            std::size_t* length) {
  *length = 0;
  if (replaying_ && replayed_ < kept_) {
    *length = capacity < kept_ - replayed_ ? capacity : kept_ - replayed_;
    std::memcpy(buffer, storage_ + replayed_, *length);
    replayed_ += *length;
    return IoStatus::Ok;
  }
  if (sourceEnded_) return sourceFailed_ ? IoStatus::Error : IoStatus::Ok;
  if (!replaying_) {
    // The first reading ends where the storage does.
    if (kept_ == size_) return IoStatus::Ok;
    // With 6 bytes of storage and 4 kept, a request for 64 asks the source for 2, so the copy
    // below cannot run past the storage.
    if (capacity > size_ - kept_) capacity = size_ - kept_;
  }
  const IoStatus status = source_->read(buffer, capacity, length);
  if (status != IoStatus::Ok || *length == 0) {
    sourceEnded_ = true;
    sourceFailed_ = status != IoStatus::Ok;
    return status;
  }
  if (!replaying_) {
    std::memcpy(storage_ + kept_, buffer, *length);
    kept_ += *length;
  }
  return IoStatus::Ok;
}

}  // namespace merivane
