// Byte sources and sinks in memory, for running the reader and the writer
// without files: in the tests and in the fuzz target.  (The page has a
// source and a sink of its own, over the worker's input and output.)  They
// keep the promises of byte_stream.h and stop the program, with a message,
// when a caller breaks one of them.

#ifndef MERIVANE_TEXTFILE_MEMORY_STREAM_H_
#define MERIVANE_TEXTFILE_MEMORY_STREAM_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "textfile/byte_stream.h"

namespace merivane {

// Hands out |data| at most |chunk| bytes a read.  After forceErrorAt(n), the
// read that would deliver byte n fails instead.  Reading on after the end or
// an error was reported is a fault of the caller.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string_view data,
                        std::size_t chunk = static_cast<std::size_t>(-1));

  void forceErrorAt(std::size_t offset) { errorAt_ = offset; }

  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override;

  // Lets readAgain go back to the start, as a file on disk can; without
  // it the source is read once, as a pipe is.
  void allowReadingAgain() { readsAgain_ = true; }
  bool canReadAgain() const override { return readsAgain_; }
  bool readAgain() override {
    if (!readsAgain_) return false;
    pos_ = 0;
    over_ = false;
    ++readings_;
    return true;
  }
  // How many times readAgain went back to the start.
  int readingsAgain() const { return readings_; }

  // How many bytes have been handed out.
  std::size_t consumed() const { return pos_; }

 private:
  std::string_view data_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
  std::size_t errorAt_ = static_cast<std::size_t>(-1);
  bool over_ = false;  // the end or an error has been reported
  bool readsAgain_ = false;
  int readings_ = 0;
};

// Collects what is written.  After forceErrorAfter(n) it takes n bytes in
// all and fails from the write that would go beyond them; forceCloseError
// makes the close fail.  Writing after the close, or closing twice, is a
// fault of the caller.
class StringSink final : public ByteSink {
 public:
  void forceErrorAfter(std::size_t bytes) { limit_ = bytes; }
  void forceCloseError() { closeFails_ = true; }

  IoStatus write(const char* data, std::size_t length) override;
  IoStatus close() override;

  const std::string& contents() const { return contents_; }
  bool closed() const { return closed_; }

 private:
  std::string contents_;
  std::size_t limit_ = static_cast<std::size_t>(-1);
  bool closeFails_ = false;
  bool closed_ = false;
};

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_MEMORY_STREAM_H_
