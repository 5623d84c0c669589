// The other emulators' cheat files, read a whole line at a time, and a
// source whose first bytes can be read twice: once to tell a file's format
// (input_format.h), then again by the reader of that format.

#ifndef MERIVANE_EXPORT_FILE_LINES_H_
#define MERIVANE_EXPORT_FILE_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textfile/byte_stream.h"
#include "textfile/text_line_reader.h"

namespace merivane {

// Hears the lines of a file in order, counted from 1.  A line holds no
// line end, nor the CR of a CR LF (text_line_reader.h), and at most
// kMaxLineBytes of its bytes: no line of a real cheat file is longer, and
// what lies beyond is dropped.
class LineListener {
 public:
  static constexpr std::size_t kMaxLineBytes = 4096;

  virtual void line(std::uint64_t number, std::string_view text) = 0;
  // Whether it wants the lines after the last; asked after each.
  virtual bool wantsMore() const { return true; }

 protected:
  ~LineListener() = default;
};

enum class LinesStatus { Ok, ReadError };

// |text| without blanks, tabs or a CR at either end.
std::string_view strippedLine(std::string_view text);

// Whether |text|, a line, has a code line's shape in every format: an
// 8-digit hex word first.  Prose such as "2 players" may begin with a hex
// digit, but not with eight.
bool codeShaped(std::string_view text);

// Reads the lines of |reader| into |listener|, to the end of the file or
// until it wants no more.
LinesStatus readLines(TextLineReader* reader, LineListener* listener);

// A source that keeps the first bytes read from |source|, at most the
// |size| bytes at |storage|, and gives them again after replay().  Before
// replay(), its end comes when the storage is full.  |source| and
// |storage| must outlive it.
class ReplaySource final : public ByteSource {
 public:
  ReplaySource(ByteSource* source, char* storage, std::size_t size)
      : source_(source), storage_(storage), size_(size) {}

  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override;
  // From now on, reads give the kept bytes, then the rest of |source|.
  void replay() {
    replaying_ = true;
    replayed_ = 0;
  }

 private:
  ByteSource* source_;
  char* storage_;
  std::size_t size_;
  std::size_t kept_ = 0;
  std::size_t replayed_ = 0;
  bool replaying_ = false;
  // The source has reported its end or an error, which every read after
  // the kept bytes reports again: it is not read again.
  bool sourceEnded_ = false;
  bool sourceFailed_ = false;
};

}  // namespace merivane

#endif  // MERIVANE_EXPORT_FILE_LINES_H_
