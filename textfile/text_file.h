// Reading and writing DOS text files.
//
// Both files of a conversion are DOS text files: lines end with CR LF and a
// Ctrl-Z byte, where there is one, ends the file.  The reader takes these
// conventions out and hands out the input as line pieces of at most
// kMaxPieceLength bytes; the writer puts them back, writing each LF as CR LF.
// All I/O is binary underneath, so the bytes written are the same on every
// platform.

#ifndef MERIVANE_TEXTFILE_TEXT_FILE_H_
#define MERIVANE_TEXTFILE_TEXT_FILE_H_

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace merivane {

// The bytes that matter in a DOS text file.
constexpr char kCR = 0x0D;
constexpr char kLF = 0x0A;
constexpr char kCtrlZ = 0x1A;
constexpr char kNUL = 0x00;

// A line piece fits a buffer of this size, with room for a terminator.
constexpr std::size_t kLineBufferSize = 80;
constexpr std::size_t kMaxPieceLength = kLineBufferSize - 1;

// Size of the read-ahead and write buffers unless a caller picks another.
constexpr std::size_t kDefaultBufferSize = 128 * 1024;

enum class IoStatus { kOk, kError };

// Where a TextLineReader takes its bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads at most |capacity| bytes into |buffer| and sets |*length| to the
  // number read, 0 at the end of the source.
  virtual IoStatus read(char* buffer, std::size_t capacity,
                        std::size_t* length) = 0;
};

// Where a TextLineWriter puts its bytes.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all |length| bytes, or fails.
  virtual IoStatus write(const char* data, std::size_t length) = 0;
  // Makes the written bytes final; a sink is closed once.
  virtual IoStatus close() = 0;
};

// A file opened by path, read or written in binary mode.  Closing is
// explicit and checked; a file still open at destruction is closed unchecked.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing regular file, or other readable file that is not a
  // directory, for reading.
  bool openForReading(const std::filesystem::path& path);
  // Creates |path|, or truncates it if it exists, and opens it for writing.
  bool openForWriting(const std::filesystem::path& path);
  bool isOpen() const { return fd_ >= 0; }

  // Reads as much as one call gives, retrying on EINTR.
  IoStatus readSome(char* buffer, std::size_t capacity, std::size_t* length);
  // Writes everything, looping on short writes and retrying on EINTR.
  IoStatus writeAll(const char* data, std::size_t length);
  IoStatus close();

 private:
  int fd_ = -1;
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(File* file) : file_(file) {}
  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override {
    return file_->readSome(buffer, capacity, length);
  }

 private:
  File* file_;
};

class FileSink : public ByteSink {
 public:
  explicit FileSink(File* file) : file_(file) {}
  IoStatus write(const char* data, std::size_t length) override {
    return file_->writeAll(data, length);
  }
  IoStatus close() override { return file_->close(); }

 private:
  File* file_;
};

// One piece of an input line: at most kMaxPieceLength bytes, with the CR
// bytes of the file dropped.  It ends with LF when its line ends within it.
// A line longer than a piece arrives as several pieces, the first of which
// begins the line.  |data| points into the reader and stays valid until the
// next readLine.  NUL is a byte like any other, so |length| is the measure.
struct LinePiece {
  const char* data = nullptr;
  std::size_t length = 0;
  bool beginsLine = false;

  std::string_view text() const { return std::string_view(data, length); }
};

enum class ReadStatus { kPiece, kEnd, kError };

// Reads a DOS text file as line pieces.  The CR rule: a CR is dropped and
// the byte behind it is kept whatever it is, so A CR B reads as AB and
// CR CR LF as CR LF.  The first Ctrl-Z ends the input; nothing behind it is
// read.
class TextLineReader {
 public:
  // A reader of the file that openForReading opens.
  explicit TextLineReader(std::size_t bufferSize = kDefaultBufferSize);
  // A reader of |source|, which must outlive the reader.
  explicit TextLineReader(ByteSource* source,
                          std::size_t bufferSize = kDefaultBufferSize);
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  bool openForReading(const std::filesystem::path& path);

  // Delivers the next piece in |*piece|, or reports the end of the input or
  // a read error.  After an error the reader keeps reporting it.
  ReadStatus readLine(LinePiece* piece);

  IoStatus close();

 private:
  // Refills the read-ahead buffer; false at the end of input or on error.
  bool refill();
  // Next byte of input with Ctrl-Z taken as the end, or -1 at the end.
  int nextByte();
  ReadStatus readPieceSlowly(LinePiece* piece);

  File file_;
  FileSource fileSource_;
  ByteSource* source_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  bool atLineStart_ = true;
  char lineBuffer_[kLineBufferSize];
};

// Writes a DOS text file: every LF of a text goes out as CR LF, and no
// other byte is changed.  The first failure is kept; after it nothing more
// is written, and close reports it.
class TextLineWriter {
 public:
  // A writer of the file that openForWriting opens.
  explicit TextLineWriter(std::size_t bufferSize = kDefaultBufferSize);
  // A writer to |sink|, which must outlive the writer.
  explicit TextLineWriter(ByteSink* sink,
                          std::size_t bufferSize = kDefaultBufferSize);
  TextLineWriter(const TextLineWriter&) = delete;
  TextLineWriter& operator=(const TextLineWriter&) = delete;

  bool openForWriting(const std::filesystem::path& path);

  void writeText(std::string_view text);
  // True once a write has failed.
  bool failed() const { return failed_; }

  // Writes out what the buffer holds and closes the sink, once; reports
  // the first failure of the writer's whole life.
  IoStatus close();

 private:
  void append(const char* data, std::size_t length);
  void flush();

  File file_;
  FileSink fileSink_;
  ByteSink* sink_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
  bool closed_ = false;
};

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_TEXT_FILE_H_
