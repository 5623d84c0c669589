// Where the reader takes its bytes from and where the writer puts them: a
// file (file.h), memory (memory_stream.h), or whatever a platform offers.

#ifndef MERIVANE_TEXTFILE_BYTE_STREAM_H_
#define MERIVANE_TEXTFILE_BYTE_STREAM_H_

#include <cstddef>
#include <type_traits>

namespace merivane {

enum class IoStatus { Ok, Error };

// Sources and sinks are used through these interfaces and owned by their
// makers, never deleted through them, so their destructors are protected
// and not virtual.  A virtual one would give every source and sink a
// deleting destructor, which calls operator delete: MERIVANE.COM has no C++
// runtime to take it from, and the command line would link libstdc++ for
// it alone.
class ByteSource {
 public:
  // Reads at most |capacity| bytes into |buffer| and sets |*length| to the
  // number read, 0 at the end of the source.  A source that reported its
  // end or an error is not read again.
  virtual IoStatus read(char* buffer, std::size_t capacity,
                        std::size_t* length) = 0;

  // Whether the source can be read again from its first byte (readAgain):
  // a file on disk can, a pipe, a FIFO or a console cannot.  Asked before
  // the first read.
  virtual bool canReadAgain() const { return false; }
  // Goes back to the first byte, where canReadAgain said it could, so that
  // the next read gives the bytes from the start again; false if it
  // cannot, and then the source is not read again.
  virtual bool readAgain() { return false; }

 protected:
  ~ByteSource() = default;
};

class ByteSink {
 public:
  // Writes all |length| bytes, or fails.
  virtual IoStatus write(const char* data, std::size_t length) = 0;
  // Makes the written bytes final; a sink is closed once.
  virtual IoStatus close() = 0;

 protected:
  ~ByteSink() = default;
};

// A sink that takes every byte and keeps none: where a conversion's cheat
// file goes when only what is heard of it on its way counts.
class DiscardSink final : public ByteSink {
 public:
  IoStatus write(const char*, std::size_t) override { return IoStatus::Ok; }
  IoStatus close() override { return IoStatus::Ok; }
};

// How opening a file for writing went, on any platform's file.
enum class WriteOpen {
  Opened,
  Failed,    // it can be neither created nor opened for writing
  SameFile,  // it is the file given as the input
  // It is the file the program's messages go to, which they would write
  // over.
  StandardOutput,
};

// Whether a platform's file can be read again from its start: one with
// canReadAgain and readAgain, as textfile/file.h has.
template <typename File, typename = void>
struct ReadsAgain : std::false_type {};
template <typename File>
struct ReadsAgain<
    File, std::void_t<decltype(std::declval<File&>().readAgain()),
                      decltype(std::declval<const File&>().canReadAgain())>>
    : std::true_type {};

// A source and a sink over a platform's file: anything with readSome, or
// with writeAll and close, as textfile/file.h and the DOS runtime have.  The
// file must outlive them.  A file that can go back to its start
// (ReadsAgain) makes a source that can be read again.
template <typename File>
class FileSourceOf final : public ByteSource {
 public:
  explicit FileSourceOf(File* file) : file_(file) {}
  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override {
    return file_->readSome(buffer, capacity, length);
  }
  bool canReadAgain() const override {
    if constexpr (ReadsAgain<File>::value) {
      return file_->canReadAgain();
    } else {
      return false;
    }
  }
  bool readAgain() override {
    if constexpr (ReadsAgain<File>::value) {
      return file_->readAgain();
    } else {
      return false;
    }
  }

 private:
  File* file_;
};

template <typename File>
class FileSinkOf final : public ByteSink {
 public:
  explicit FileSinkOf(File* file) : file_(file) {}
  IoStatus write(const char* data, std::size_t length) override {
    return file_->writeAll(data, length);
  }
  IoStatus close() override { return file_->close(); }

 private:
  File* file_;
};

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_BYTE_STREAM_H_
