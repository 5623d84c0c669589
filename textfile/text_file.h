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
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace merivane {

// The bytes that matter in a DOS text file.
constexpr char kCR = 0x0D;
constexpr char kLF = 0x0A;
constexpr char kCtrlZ = 0x1A;

// A line piece holds at most kMaxPieceLength bytes, its LF counted: what a
// line buffer of kLineBufferSize bytes holds with room for a terminator.
constexpr std::size_t kLineBufferSize = 80;
constexpr std::size_t kMaxPieceLength = kLineBufferSize - 1;

// The reader and the writer move bytes in blocks of this size, and may read
// or write a block beyond the bytes that count.
constexpr std::size_t kBlockSize = 16;
// So much memory may be read from the start of a piece, and written from
// the end of the writer's buffered bytes: a piece rounded up to whole
// blocks, from any point inside it.
constexpr std::size_t kSlack = kLineBufferSize + kBlockSize;

// The reader finds CR and LF in blocks of this many bytes, a bit for each.
constexpr std::size_t kMaskBlock = 64;
constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);
// The read-ahead buffer has room behind its bytes for every block that a
// piece starting there reaches into, and for its slack.
constexpr std::size_t kReadSlack = kSlack + 2 * kMaskBlock;

// Size of the read-ahead and write buffers unless a caller picks another.
constexpr std::size_t kDefaultBufferSize = 64 * 1024;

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

// One piece of an input line, with the CR bytes of the file dropped: at
// most kMaxPieceLength bytes, its line's LF included where the line ends
// within it.  The bytes are |data| and |length|, and the LF, which is not
// among them, is told by |endsLine|.  A line longer than a piece arrives as
// several pieces, the first of which begins the line.  |data| points into
// the reader and stays valid until the next readLine; kSlack bytes from it
// may be read.  NUL is a byte like any other, so |length| is the measure.
struct LinePiece {
  const char* data = nullptr;
  std::size_t length = 0;
  bool beginsLine = false;
  bool endsLine = false;

  // The bytes, without the LF.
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
  // Next byte of input, or -1 at the end.
  int nextByte();
  // Leaves the piece in slowPiece_, so that the caller's piece, whose
  // address never leaves readLine, can stay in registers.
  ReadStatus readPieceSlowly();
  void deliver(LinePiece* piece, const char* data, std::size_t length,
               bool endsLine);

  File file_;
  FileSource fileSource_;
  ByteSource* source_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;  // the buffer's bytes end here, or at a Ctrl-Z
  bool atEnd_ = false;   // the source has no more to give
  bool failed_ = false;
  bool atLineStart_ = true;
  // The CR and LF bytes of the buffer's block of kMaskBlock bytes at
  // maskBase_; none is known after a refill.
  std::size_t maskBase_ = kNoBlock;
  std::uint64_t crMask_ = 0;
  std::uint64_t lfMask_ = 0;
  LinePiece slowPiece_;
  char lineBuffer_[kSlack];
};

// The CR and LF bytes among the kMaskBlock bytes at |p|, as bit masks:
// bit i stands for byte i.  Sixteen bytes at a time where the processor has
// SSE2, as every x86-64 does.
inline void findCrAndLf(const char* p, std::uint64_t* cr, std::uint64_t* lf) {
#if defined(__SSE2__)
  const __m128i crs = _mm_set1_epi8(kCR);
  const __m128i lfs = _mm_set1_epi8(kLF);
  __m128i bytes[kMaskBlock / 16];
  for (std::size_t i = 0; i < kMaskBlock / 16; ++i) {
    bytes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p) + i);
  }
  std::uint64_t crBits = 0, lfBits = 0;
  for (std::size_t i = 0; i < kMaskBlock / 16; ++i) {
    unsigned crs16 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], crs)));
    unsigned lfs16 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], lfs)));
    crBits |= static_cast<std::uint64_t>(crs16) << (16 * i);
    lfBits |= static_cast<std::uint64_t>(lfs16) << (16 * i);
  }
  *cr = crBits;
  *lf = lfBits;
#else
  std::uint64_t crBits = 0, lfBits = 0;
  for (std::size_t i = 0; i < kMaskBlock; ++i) {
    crBits |= static_cast<std::uint64_t>(p[i] == kCR) << i;
    lfBits |= static_cast<std::uint64_t>(p[i] == kLF) << i;
  }
  *cr = crBits;
  *lf = lfBits;
#endif
}

inline void TextLineReader::deliver(LinePiece* piece, const char* data,
                                    std::size_t length, bool endsLine) {
  piece->data = data;
  piece->length = length;
  piece->beginsLine = atLineStart_;
  piece->endsLine = endsLine;
  atLineStart_ = endsLine;
}

inline ReadStatus TextLineReader::readLine(LinePiece* piece) {
  // Most pieces lie whole in the read-ahead buffer and hold no CR but one
  // in front of their LF.  Such a piece is handed out where it lies.  The
  // CR and LF bytes of the buffer are found a block at a time, apart from
  // where the lines fall, so that finding the end of one line does not wait
  // on the search for the end of the line before.  Ctrl-Z was cut off when
  // the buffer was filled.
  if (end_ - pos_ >= kLineBufferSize) {
    const char* data = buffer_.data();
    std::size_t at = pos_;
    std::size_t limit = pos_ + kMaxPieceLength;
    std::uint64_t ends;
    for (;;) {
      std::size_t block = at & ~(kMaskBlock - 1);
      if (block != maskBase_) {
        findCrAndLf(data + block, &crMask_, &lfMask_);
        maskBase_ = block;
      }
      ends = (crMask_ | lfMask_) >> (at - block);
      if (ends != 0) {
        at += static_cast<std::size_t>(__builtin_ctzll(ends));
        break;
      }
      at = block + kMaskBlock;
      if (at >= limit) break;
    }
    std::size_t n = at - pos_;
    if (n >= kMaxPieceLength) {
      deliver(piece, data + pos_, kMaxPieceLength, false);
      pos_ += kMaxPieceLength;
      return ReadStatus::kPiece;
    }
    if ((lfMask_ >> (at - maskBase_)) & 1) {
      deliver(piece, data + pos_, n, true);
      pos_ = at + 1;
      return ReadStatus::kPiece;
    }
    if (data[at + 1] == kLF) {
      deliver(piece, data + pos_, n, true);
      pos_ = at + 2;
      return ReadStatus::kPiece;
    }
  }
  ReadStatus status = readPieceSlowly();
  *piece = slowPiece_;
  return status;
}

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
  // Writes |bytes| as they are: text already in the file's form.
  void writeBytes(std::string_view bytes);
  // Writes bytes |from| to |to| of a line piece as the reader delivered
  // it, and, where |to| is its end, the line end it carries.
  void writePiece(const LinePiece& piece, std::size_t from, std::size_t to);
  void writePiece(const LinePiece& piece) {
    writePiece(piece, 0, piece.length);
  }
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
  std::vector<char> buffer_;  // capacity_ bytes, and kSlack behind them
  std::size_t capacity_;
  std::size_t used_ = 0;
  bool failed_ = false;
  bool closed_ = false;
};

inline void TextLineWriter::writeBytes(std::string_view bytes) {
  if (capacity_ - used_ < bytes.size()) {
    append(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

// A fixed text, or two, in the form it takes in a DOS text file: each LF as
// CR LF.  Made when the program is compiled.
template <std::size_t N>
class DosText {
 public:
  constexpr explicit DosText(std::string_view first,
                             std::string_view second = {}) {
    add(first);
    add(second);
  }
  constexpr std::string_view bytes() const {
    return std::string_view(bytes_, size_);
  }

 private:
  constexpr void add(std::string_view text) {
    for (char c : text) {
      if (c == kLF) bytes_[size_++] = kCR;
      bytes_[size_++] = c;
    }
  }
  char bytes_[N] = {};
  std::size_t size_ = 0;
};

inline void TextLineWriter::writePiece(const LinePiece& piece, std::size_t from,
                                       std::size_t to) {
  std::size_t length = to - from;
  const char* in = piece.data + from;
  if (capacity_ - used_ < length + 2) {
    writeText(std::string_view(in, length));
    if (to == piece.length && piece.endsLine) writeText("\n");
    return;
  }
  // Whole blocks, within the slack of the piece and of the buffer.
  char* out = buffer_.data() + used_;
  for (std::size_t i = 0; i < length; i += kBlockSize) {
    std::memcpy(out + i, in + i, kBlockSize);
  }
  used_ += length;
  if (to == piece.length && piece.endsLine) {
    out[length] = kCR;
    out[length + 1] = kLF;
    used_ += 2;
  }
}

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_TEXT_FILE_H_
