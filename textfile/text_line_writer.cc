/*
 * Gathers output in the storage it is given and passes it to the sink a bufferful at a time, with
 * each LF from writeText sent as CR LF. A failure sticks in failed_, stops further writes and is
 * reported by close.
 */
#include "textfile/text_line_writer.h"

namespace merivane {

TextLineWriter::TextLineWriter(ByteSink* sink, char* storage,
                               std::size_t storageSize)
    : sink_(sink), buffer_(storage) {
  if (storageSize > kWriteSlack) {
    capacity_ = storageSize - kWriteSlack;
  } else {
    failed_ = true;
  }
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
    // A CR in front of the LF is copied too, so CR LF in the text goes out as CR CR LF.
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
      std::memcpy(buffer_ + used_, data, length);
      used_ += length;
      return;
    }
    // With room for 2 of 5 bytes, 2 go in, flush empties the buffer and the next round adds 3.
    std::memcpy(buffer_ + used_, data, room);
    used_ += room;
    data += room;
    length -= room;
    flush();
  }
}

void TextLineWriter::flush() {
  if (used_ > 0 && !failed_ && sink_->write(buffer_, used_) != IoStatus::Ok) {
    failed_ = true;
  }
  // After a failed write the bytes are dropped, not retried.
  used_ = 0;
}

IoStatus TextLineWriter::close() {
  if (closed_) return failed_ ? IoStatus::Error : IoStatus::Ok;
  closed_ = true;
  flush();
  // Closed even after a failure, and its own failure counts: on a full disk
  // the last write may look fine and the close report the loss.
  if (sink_->close() != IoStatus::Ok) failed_ = true;
  return failed_ ? IoStatus::Error : IoStatus::Ok;
}

}  // namespace merivane
