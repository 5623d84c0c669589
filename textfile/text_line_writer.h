// Writing a DOS text file.

#ifndef MERIVANE_TEXTFILE_TEXT_LINE_WRITER_H_
#define MERIVANE_TEXTFILE_TEXT_LINE_WRITER_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "textfile/byte_stream.h"
#include "textfile/text_file.h"
#include "textfile/text_line_reader.h"

namespace merivane {

// How many bytes |text| takes in a DOS text file, as the writer writes it:
// each LF as CR LF.
constexpr std::size_t dosTextLength(std::string_view text) {
  std::size_t length = text.size();
  for (char c : text) length += c == kLF;
  return length;
}

// A fixed text, or two, in the form it takes in a DOS text file: each LF as
// CR LF.  Made when the program is compiled, for writeBytes.
template <std::size_t N>
class DosText {
 public:
  constexpr DosText() = default;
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

// A stretch of a writer's buffer to write into directly, for a caller that
// puts many short parts of a reader's window in a row: bytes go at |next|,
// and up to |end| - |next| of them fit, with room after for a chunk copy.
struct BufferSpan {
  char* next;
  char* end;
};

// Whether bytes written as they stand are followed by a line end, CR LF.
enum class LineEnd { None, CrLf };

// LineEnd::CrLf where |ends|, LineEnd::None otherwise.
constexpr LineEnd lineEndIf(bool ends) {
  return ends ? LineEnd::CrLf : LineEnd::None;
}

// Writes a DOS text file: every LF of a text goes out as CR LF, and no other
// byte is changed.  The first failure is kept; after it nothing more is
// written, and close reports it.
class TextLineWriter {
 public:
  // The storage a writer that buffers |capacity| bytes needs.
  static constexpr std::size_t storageFor(std::size_t capacity) {
    return capacity + kWriteSlack;
  }

  // A writer to |sink|, which must outlive the writer, buffering in the
  // |storageSize| bytes at |storage|, which the caller owns and which must
  // outlive the writer too.  Storage too small to buffer a byte makes every
  // write fail.
  TextLineWriter(ByteSink* sink, char* storage, std::size_t storageSize);
  TextLineWriter(const TextLineWriter&) = delete;
  TextLineWriter& operator=(const TextLineWriter&) = delete;

  void writeText(std::string_view text);
  // Writes |bytes| as they are: text already in the file's form.
  void writeBytes(std::string_view bytes);
  // Writes a piece as the reader delivered it, with the line end it
  // carries.
  void writePiece(const LinePiece& piece);
  // Writes bytes |from| to |to| of a piece of one line, and, where |to| is
  // its end, the line end it carries.
  void writePiece(const LinePiece& piece, std::size_t from, std::size_t to);
  // Writes bytes |from| to |to| of a reader's window as they stand, then
  // |lineEnd|.
  void writeSpan(const WindowView& view, std::size_t from, std::size_t to,
                 LineEnd lineEnd);

  // The free part of the buffer, emptied first if little of it is free; no
  // room at all after a failure.  No other write until closeSpan.
  BufferSpan openSpan();
  // Counts the bytes put into |span| as written.
  void closeSpan(const BufferSpan& span) {
    if (span.next != nullptr) used_ = span.next - buffer_;
  }
  // Puts bytes |from| to |to| of |view| into |span| as they stand, then
  // |lineEnd|.  The caller has seen that they fit.
  static void put(BufferSpan* span, const WindowView& view, std::size_t from,
                  std::size_t to, LineEnd lineEnd);
  // Puts bytes |from| to |to| of |view|, a line that is not in a stretch and
  // most often one chunk long, into |span|, then CR LF; the caller has seen
  // that they fit.
  static void putLine(BufferSpan* span, const WindowView& view,
                      std::size_t from, std::size_t to);
  // Puts the first |length| bytes of |chunk| into |span|, then CR LF.  The
  // caller has seen that a chunk fits.  Bytes from |length| on that are
  // past the chunk are the caller's, put there first.
  static void put(BufferSpan* span, const WindowView::Chunk& chunk,
                  std::size_t length);
  // Puts a fixed text into |span|, as one chunk; it fits.
  template <std::size_t N>
  static void put(BufferSpan* span, const DosText<N>& text);

  // True once a write has failed.
  bool failed() const { return failed_; }

  // Writes out what the buffer holds and closes the sink, once; reports the
  // first failure of the writer's whole life.
  IoStatus close();

 private:
  // Room after the buffered bytes for a chunk copy that ends in it.
  static constexpr std::size_t kWriteSlack = kShortCopy;

  void append(const char* data, std::size_t length);
  void flush();
  // Copies |length| bytes to |out| in whole chunks, |AtOnce| of them with
  // no count, then |lineEnd|, and gives the end; the caller has made room
  // for them.
  template <std::size_t AtOnce = kShortCopy>
  static char* copyChunks(char* out, const char* in, std::size_t length,
                          LineEnd lineEnd);
  // Writes |length| bytes as they stand, then |lineEnd|: in chunks where
  // the buffer has room, through append where it has not.  The bytes are a
  // reader's, with the room for a chunk copy after them.
  void writeAsIs(const char* in, std::size_t length, LineEnd lineEnd);

  ByteSink* sink_;
  char* buffer_;  // capacity_ bytes, and kWriteSlack after them
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  bool failed_ = false;
  bool closed_ = false;
};

inline void TextLineWriter::writeBytes(std::string_view bytes) {
  if (capacity_ - used_ < bytes.size()) {
    append(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

template <std::size_t AtOnce>
inline char* TextLineWriter::copyChunks(char* out, const char* in,
                                        std::size_t length, LineEnd lineEnd) {
  // Whole chunks: a piece or a window has kShortCopy - 1 bytes of room
  // after it in the reader, and the buffer as much after its capacity.
  static_assert(kWriteSlack >= kShortCopy - 1, "chunk copy room");
  static_assert(AtOnce % kChunkSize == 0 && AtOnce <= kShortCopy,
                "whole chunks, within the room");
  std::memcpy(out, in, AtOnce);
  for (std::size_t i = AtOnce; i < length; i += kChunkSize) {
    std::memcpy(out + i, in + i, kChunkSize);
  }
  out += length;
  if (lineEnd == LineEnd::CrLf) {
    out[0] = kCR;
    out[1] = kLF;
    out += 2;
  }
  return out;
}

inline void TextLineWriter::writeAsIs(const char* in, std::size_t length,
                                      LineEnd lineEnd) {
  if (capacity_ - used_ < length + 2) {
    append(in, length);
    if (lineEnd == LineEnd::CrLf) writeBytes(std::string_view("\r\n", 2));
    return;
  }
  used_ = copyChunks(buffer_ + used_, in, length, lineEnd) - buffer_;
}

template <std::size_t N>
inline void TextLineWriter::put(BufferSpan* span, const DosText<N>& text) {
  static_assert(N >= kChunkSize, "a fixed text copied as a chunk");
  std::memcpy(span->next, text.bytes().data(), kChunkSize);
  span->next += text.bytes().size();
}

inline void TextLineWriter::putLine(BufferSpan* span, const WindowView& view,
                                    std::size_t from, std::size_t to) {
  span->next = copyChunks<kChunkSize>(span->next, view.bytes() + from,
                                      to - from, LineEnd::CrLf);
}

inline void TextLineWriter::put(BufferSpan* span,
                                const WindowView::Chunk& chunk,
                                std::size_t length) {
  chunk.copyTo(span->next);
  span->next[length] = kCR;
  span->next[length + 1] = kLF;
  span->next += length + 2;
}

inline BufferSpan TextLineWriter::openSpan() {
  if (failed_) return {nullptr, nullptr};
  if (capacity_ - used_ < capacity_ / 4) flush();
  if (failed_) return {nullptr, nullptr};
  return {buffer_ + used_, buffer_ + capacity_};
}

inline void TextLineWriter::put(BufferSpan* span, const WindowView& view,
                                std::size_t from, std::size_t to,
                                LineEnd lineEnd) {
  span->next = copyChunks(span->next, view.bytes() + from, to - from, lineEnd);
}

inline void TextLineWriter::writeSpan(const WindowView& view, std::size_t from,
                                      std::size_t to, LineEnd lineEnd) {
  writeAsIs(view.bytes() + from, to - from, lineEnd);
}

inline void TextLineWriter::writePiece(const LinePiece& piece) {
  writeAsIs(piece.data(), piece.length(), lineEndIf(piece.endsLine()));
}

// A piece of one line holds no LF, so its bytes go out as they stand too.
inline void TextLineWriter::writePiece(const LinePiece& piece, std::size_t from,
                                       std::size_t to) {
  writeAsIs(piece.data() + from, to - from,
            lineEndIf(to == piece.length() && piece.endsLine()));
}

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_TEXT_LINE_WRITER_H_
