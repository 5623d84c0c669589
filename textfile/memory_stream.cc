/*
 * Serves reads from a string view and gathers writes in a string, each with a failure that can be
 * set in advance, and aborts through misuse() on a call made once the stream is over or closed.
 */
#include "textfile/memory_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace merivane {

namespace {

[[noreturn]] void misuse(const char* what) {
  std::fprintf(stderr, "memory stream misused: %s\n", what);
  std::abort();
}

}  // namespace

StringSource::StringSource(std::string_view data, std::size_t chunk)
    : data_(data), chunk_(std::max<std::size_t>(chunk, 1)) {}

IoStatus StringSource::read(char* buffer, std::size_t capacity,
                            std::size_t* length) {
  if (over_) misuse("read after the end or an error was reported");
  if (capacity == 0) misuse("read into no room");
  std::size_t n = std::min({capacity, chunk_, data_.size() - pos_});
  // An error at the end of the data takes the place of the end.
  if (errorAt_ >= pos_ && errorAt_ - pos_ < std::max<std::size_t>(n, 1)) {
    over_ = true;
    return IoStatus::Error;
  }
  if (n > 0) std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  *length = n;
  // Capacity and chunk are both at least 1 here, so n is 0 only when the data has run out.
  if (n == 0) over_ = true;
  return IoStatus::Ok;
}

IoStatus StringSink::write(const char* data, std::size_t length) {
  if (closed_) misuse("write after close");
  // With a limit of 5 and "abc" held, "defg" is more than the room of 2, so "de" is kept and the
  // write fails.
  if (length > limit_ - contents_.size()) {
    contents_.append(data, limit_ - contents_.size());
    return IoStatus::Error;
  }
  contents_.append(data, length);
  return IoStatus::Ok;
}

IoStatus StringSink::close() {
  if (closed_) misuse("closed twice");
  closed_ = true;
  return closeFails_ ? IoStatus::Error : IoStatus::Ok;
}

}  // namespace merivane
