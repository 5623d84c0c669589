// In-memory byte sources and sinks, for running the reader and the writer
// without files: in tests, in the fuzz target and in the benchmark.

#ifndef MERIVANE_TEXTFILE_MEMORY_IO_H_
#define MERIVANE_TEXTFILE_MEMORY_IO_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "textfile/text_file.h"

namespace merivane {

// Hands out |data| at most |chunk| bytes a read.  After forceErrorAt(n), the
// read that would deliver byte n fails instead.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view data,
                        std::size_t chunk = static_cast<std::size_t>(-1))
      : data_(data), chunk_(std::max<std::size_t>(chunk, 1)) {}

  void forceErrorAt(std::size_t offset) { errorAt_ = offset; }

  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override {
    std::size_t n = std::min({capacity, chunk_, data_.size() - pos_});
    // An error at the end of the data takes the place of the end.
    if (errorAt_ >= pos_ && errorAt_ - pos_ < std::max<std::size_t>(n, 1)) {
      return IoStatus::kError;
    }
    if (n > 0) std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    *length = n;
    return IoStatus::kOk;
  }

 private:
  std::string_view data_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
  std::size_t errorAt_ = static_cast<std::size_t>(-1);
};

// Collects what is written.  After forceErrorAfter(n) it takes n bytes in
// all and fails from the write that would go beyond them; forceCloseError
// makes the close fail.
class StringSink : public ByteSink {
 public:
  void forceErrorAfter(std::size_t bytes) { limit_ = bytes; }
  void forceCloseError() { closeFails_ = true; }

  IoStatus write(const char* data, std::size_t length) override {
    if (closed_) return IoStatus::kError;
    if (length > limit_ - contents_.size()) {
      contents_.append(data, limit_ - contents_.size());
      return IoStatus::kError;
    }
    contents_.append(data, length);
    return IoStatus::kOk;
  }
  IoStatus close() override {
    if (closed_) return IoStatus::kError;
    closed_ = true;
    return closeFails_ ? IoStatus::kError : IoStatus::kOk;
  }

  const std::string& contents() const { return contents_; }
  bool closed() const { return closed_; }

 private:
  std::string contents_;
  std::size_t limit_ = static_cast<std::size_t>(-1);
  bool closeFails_ = false;
  bool closed_ = false;
};

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_MEMORY_IO_H_
