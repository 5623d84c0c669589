// Reading a DOS text file as line pieces.

#ifndef MERIVANE_TEXTFILE_TEXT_LINE_READER_H_
#define MERIVANE_TEXTFILE_TEXT_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "textfile/block_scanner.h"
#include "textfile/byte_stream.h"
#include "textfile/text_file.h"

namespace merivane {

// What a piece holds: part of one line, or a stretch of lines as they stand in
// the file.
enum class PieceKind : unsigned char { OfOneLine, StretchOfLines };

// What readLine hands out: most often a piece of one input line, and, where
// the caller names the lines that are copied whole, a stretch of such lines as
// they stand.  Only a TextLineReader makes pieces: the bytes lie in its
// memory, which has kShortCopy - 1 bytes of room after every piece, and
// stay valid until the next readLine.
//
// A piece of one line holds at most kMaxPieceLength bytes of the line, its
// LF counted, with the CR bytes of the file dropped; the LF itself is not
// among the bytes but reported by endsLine.  A line longer than a piece
// arrives as several pieces, the first of which begins the line.  NUL is a
// byte like any other, so length() is the measure.
//
// A stretch of lines holds lines as they stand in the file, CR LF kept: each
// begins with a byte the reader was asked to copy whole, and every line
// end among its bytes is already CR LF.  It may begin or end in the middle
// of a line.  endsLine says that its last line ends with an LF that has no
// CR, which is not among the bytes.
class LinePiece {
 public:
  LinePiece() = default;

  const char* data() const { return data_; }
  std::size_t length() const { return length_; }
  std::string_view text() const { return std::string_view(data_, length_); }
  bool beginsLine() const { return beginsLine_; }
  bool endsLine() const { return endsLine_; }
  // Whether the piece is a stretch of lines as they stand in the file, rather
  // than a piece of one line.
  bool isLineStretch() const { return kind_ == PieceKind::StretchOfLines; }

 private:
  friend class TextLineReader;
  LinePiece(const char* data, std::size_t length, bool beginsLine,
            bool endsLine, PieceKind kind)
      : data_(data),
        length_(length),
        beginsLine_(beginsLine),
        endsLine_(endsLine),
        kind_(kind) {}

  const char* data_ = nullptr;
  std::size_t length_ = 0;
  bool beginsLine_ = false;
  bool endsLine_ = false;
  PieceKind kind_ = PieceKind::OfOneLine;
};

enum class ReadStatus { Piece, End, Error };

// Where a caller that walked the reader's window leaves it
// (TextLineReader::resumeAt): at the start of a line, or inside a line
// that is copied whole.
enum class ResumePoint { LineStart, InCopiedLine };

// The reader's window from its position on, with its events
// (block_scanner.h), for a caller that walks whole lines of it itself.  Only
// a TextLineReader makes one: kShortCopy - 1 bytes of room lie after its
// end, the first of them a NUL.  Positions count from the start of the
// window.  Valid until the reader is next used.
class WindowView {
 public:
  WindowView() = default;

  const char* bytes() const { return bytes_; }
  std::size_t position() const { return position_; }
  std::size_t end() const { return end_; }
  // The position of the first byte of a list at |from| or after and before
  // |to|, or |to| if there is none.
  template <char... Bytes>
  std::size_t find(ByteList<Bytes...> bytes, std::size_t from,
                   std::size_t to) const;

  // The events of the kScanBlock bytes from |base| on, a multiple of
  // kScanBlock within the window: bit i for the byte at base + i.
  std::uint64_t eventsAt(std::size_t base) const {
    return events_[base / kScanBlock];
  }

  // The kChunkSize bytes from a position of the window, or up to a chunk
  // past its end, looked at all at once; some may lie in the room after
  // it, which holds them.
  class Chunk {
   public:
    Chunk(const WindowView& view, std::size_t from);
    // A bit for each byte that is |c|: bit i for the byte at from + i.
    std::uint32_t matches(char c) const;
    // A bit for each byte that is one of a list.
    template <char... Bytes>
    std::uint32_t matches(ByteList<Bytes...>) const {
      return (matches(Bytes) | ...);
    }
    // Copies the bytes to |out|, which has room for kChunkSize.
    void copyTo(char* out) const;

   private:
    static_assert(kChunkSize == 32, "a bit for each byte of a chunk");
#if defined(__SSE2__) || defined(_M_X64)
    __m128i low_, high_;
#else
    const char* bytes_;
#endif
  };

  // Goes through the events in order, from the first at or after a
  // position.  Taking the next one does not wait on where the last one
  // was, as a search from a position would.
  class Events {
   public:
    Events(const WindowView& view, std::size_t from)
        : events_(view.events_), word_(from / kScanBlock) {
      bits_ = events_[word_] & (~std::uint64_t{0} << (from % kScanBlock));
      while (bits_ == 0) bits_ = events_[++word_];
    }
    std::size_t position() const {
      return word_ * kScanBlock + lowestBit(bits_);
    }
    // Moves on to the event after; not past the end of the window.
    void next() {
      // Most often the next event lies in this word or in the one after
      // it, which the window always has: choosing between them needs no
      // jump.
      const std::uint64_t rest = bits_ & (bits_ - 1);
      const std::uint64_t after = events_[word_ + 1];
      const std::uint64_t used = rest == 0;  // this word has no more
      word_ += used;
      bits_ = rest | (after & (std::uint64_t{0} - used));
      while (bits_ == 0) bits_ = events_[++word_];
    }

   private:
    const std::uint64_t* events_;
    std::size_t word_;
    std::uint64_t bits_;
  };

 private:
  friend class TextLineReader;
  const char* bytes_ = nullptr;
  const std::uint64_t* events_ = nullptr;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
};

// Reads a DOS text file.  The CR rule: a CR is dropped and the byte after it
// is kept whatever it is, so A CR B reads as AB and CR CR LF as CR LF.  The
// first Ctrl-Z ends the input; nothing after it is read.  A UTF-8 byte-order
// mark, EF BB BF, as the first three bytes of the file is skipped.
//
// The reader takes the input a window at a time.  It first marks the bytes
// of the whole window where a plain copy stops (block_scanner.h), then hands
// out what lies between them as it stands.
class TextLineReader {
 public:
  // The storage a reader with a window of |window| bytes needs.
  static constexpr std::size_t storageFor(std::size_t window) {
    return window + kReadSlack + alignof(std::uint64_t) - 1 +
           (BlockScanner::eventWords(window + kBomSize) + 1) *
               sizeof(std::uint64_t);
  }

  // A reader of |source|, which must outlive the reader, in the
  // |storageSize| bytes at |storage|, which the caller owns and which must
  // outlive the reader too.  The window is as large as the storage allows;
  // storage too small for a window of one byte makes every read fail.  The
  // window is scanned with |kernel| (block_scanner.h): the program keeps
  // the best this processor has, and tests name each in turn.
  TextLineReader(ByteSource* source, char* storage, std::size_t storageSize,
                 ScanKernel kernel = bestScanKernel());
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  // Lines that begin with a byte of |starts| are handed out as stretches of
  // lines, as they stand in the file, wherever the input allows.  Without
  // it, and for every other line, pieces are pieces of one line.  Set
  // before the first readLine.
  void copyWholeLinesStartingWith(const ByteSet& starts);

  // Looks out for |c| in every window read from now on, for sawWatched,
  // as the scanner marks its events (BlockScanner::watchFor).
  void watchFor(char c) { scanner_.watchFor(c); }
  // Whether a window read so far held the byte watchFor names.
  bool sawWatched() const { return sawWatched_; }

  // Delivers the next piece in |*piece|: a piece of a line, or a stretch of
  // whole lines (see LinePiece).  Or reports the end of the input or a read
  // error; after an error the reader keeps reporting it.
  ReadStatus readLine(LinePiece* piece);

  // Shows the window from the reader's position, when that is the start of
  // a line; false otherwise, and at the end of the input or after a read
  // error, which the next readLine reports.  A window that is used up, the
  // first among them, is read first, so that every window, the first line
  // of the file included, can be walked whole.
  bool viewWindow(WindowView* view);
  // Goes on from |position| of the window |view| showed: the caller has
  // dealt with everything before it, and |point| says what stands there.
  void resumeAt(std::size_t position, ResumePoint point);

  std::size_t window() const { return window_; }

 private:
  static constexpr std::size_t kBomSize = 3;
  // Room after the window's bytes: what the scanner reads of a block past
  // them, what a chunk copy reads past a piece, and a byte-order mark read
  // on top of a tiny window.
  static constexpr std::size_t kReadSlack = kScanBlock + kShortCopy + kBomSize;
  static_assert(kReadSlack >= kScanBlock - 1 + kBomSize, "scanner room");
  static_assert(kReadSlack >= kShortCopy - 1, "block copy room");
  static_assert(kShortCopy >= 2 * kChunkSize, "a chunk past the end");

  bool isEvent(std::size_t at) const {
    return (events_[at / kScanBlock] >> (at % kScanBlock)) & 1;
  }
  bool tryStretch(LinePiece* piece);
  bool tryInPlace(LinePiece* piece);
  // Reads the next window and marks its events; false at the end of the
  // input or on an error.
  bool refill();
  bool fillFirst(std::size_t* length);
  // Next byte of input, or -1 at the end.
  int nextByte();
  // The general case, a byte at a time: a piece across a refill, a lone CR,
  // the end of the input.  Leaves the piece in slowPiece_, which readLine
  // copies to the caller's.
  ReadStatus readPieceSlowly();
  void deliver(LinePiece* piece, const char* data, std::size_t length,
               bool endsLine);

  ByteSource* source_;
  char* buffer_;           // window_ bytes, and kReadSlack after them
  std::uint64_t* events_;  // a bit for each byte of the buffer, and a word
  std::size_t window_ = 0;
  BlockScanner scanner_;
  ByteSet wholeLineStarts_;
  ScanCarry carry_;  // of the last byte of the window
  std::size_t pos_ = 0;
  std::size_t end_ = 0;   // the window's bytes end here, or at a Ctrl-Z
  bool started_ = false;  // the first bytes have been read
  bool atEnd_ = false;    // the source has no more to give
  bool failed_ = false;
  bool atLineStart_ = true;
  bool lineCopies_ = false;  // the current line is copied whole
  bool sawWatched_ = false;
  LinePiece slowPiece_;
  char lineBuffer_[kLineBufferSize + kShortCopy] = {};
};

inline void TextLineReader::deliver(LinePiece* piece, const char* data,
                                    std::size_t length, bool endsLine) {
  if (atLineStart_ && length > 0) {
    lineCopies_ = wholeLineStarts_.has(data[0]);
  }
  *piece =
      LinePiece(data, length, atLineStart_, endsLine, PieceKind::OfOneLine);
  atLineStart_ = endsLine;
}

// A stretch from pos_ to the next event, if the line at pos_ is copied whole.
inline bool TextLineReader::tryStretch(LinePiece* piece) {
  std::size_t next;
  if (atLineStart_) {
    if (isEvent(pos_)) return false;
    next = nextEvent(events_, pos_ + 1);
  } else {
    if (!lineCopies_) return false;
    next = nextEvent(events_, pos_);
    if (next == pos_) return false;
  }
  // The stretch may stop at the LF without CR that ends its last line: the
  // piece then carries it.  Any other event is left to the next call.
  const bool bareLf =
      next < end_ && buffer_[next] == kLF && buffer_[next - 1] != kLF;
  *piece = LinePiece(buffer_ + pos_, next - pos_, atLineStart_, bareLf,
                     PieceKind::StretchOfLines);
  lineCopies_ = true;
  atLineStart_ = bareLf || buffer_[next - 1] == kLF;
  pos_ = next + bareLf;
  return true;
}

// A piece of a line that is not copied whole, handed out where it lies when
// no CR of it is dropped but the one before its LF.  Such a line began
// with a byte that is not copied whole, or it would be in a stretch.
inline bool TextLineReader::tryInPlace(LinePiece* piece) {
  const std::size_t avail = end_ - pos_;
  const char* p = buffer_ + pos_;
  const void* lf =
      std::memchr(p, kLF, avail < kLineBufferSize ? avail : kLineBufferSize);
  std::size_t n, length;
  if (lf != nullptr) {
    n = static_cast<const char*>(lf) - p;
    // That CR is dropped, and no other: a CR that is not is marked, and
    // one at the start may have been kept by a CR in front.
    length = n > 0 && p[n - 1] == kCR ? n - 1 : n;
    if (p[0] == kCR && n > 1) return false;
  } else {
    n = length = kMaxPieceLength;
    if (avail < kLineBufferSize || p[0] == kCR) return false;
  }
  if (eventBefore(events_, pos_ + 1, pos_ + n)) return false;
  *piece =
      LinePiece(p, length, atLineStart_, lf != nullptr, PieceKind::OfOneLine);
  if (atLineStart_) lineCopies_ = false;
  atLineStart_ = lf != nullptr;
  pos_ += lf != nullptr ? n + 1 : n;
  return true;
}

// The first byte from |p| on and before |end| that is one of a list, or
// |end|.
template <char... Bytes>
inline const char* findFirstOf(const char* p, const char* end,
                               ByteList<Bytes...> bytes) {
  if constexpr (bytes.kSize == 1) {
    const void* at = std::memchr(p, bytes.kBytes[0], end - p);
    return at == nullptr ? end : static_cast<const char*>(at);
  }
  while (p != end && !bytes.has(*p)) ++p;
  return p;
}

template <char... Bytes>
inline std::size_t WindowView::find(ByteList<Bytes...> bytes, std::size_t from,
                                    std::size_t to) const {
#if defined(__SSE2__) || defined(_M_X64)
  // Most lines are short: one look at a chunk of bytes, which may reach
  // into the room after the window, finds the byte without a call.
  {
    std::uint64_t bits = Chunk(*this, from).matches(bytes);
    if (to - from < kChunkSize) {
      bits &= (std::uint64_t{1} << (to - from)) - 1;
    }
    if (bits != 0) return from + lowestBit(bits);
    if (to - from <= kChunkSize) return to;
    from += kChunkSize;
  }
#endif
  return findFirstOf(bytes_ + from, bytes_ + to, bytes) - bytes_;
}

#if defined(__SSE2__) || defined(_M_X64)
inline WindowView::Chunk::Chunk(const WindowView& view, std::size_t from)
    : low_(_mm_loadu_si128(
          reinterpret_cast<const __m128i*>(view.bytes_ + from))),
      high_(_mm_loadu_si128(
          reinterpret_cast<const __m128i*>(view.bytes_ + from) + 1)) {}

inline std::uint32_t WindowView::Chunk::matches(char c) const {
  const __m128i cs = _mm_set1_epi8(c);
  return static_cast<std::uint32_t>(
             _mm_movemask_epi8(_mm_cmpeq_epi8(low_, cs))) |
         static_cast<std::uint32_t>(
             _mm_movemask_epi8(_mm_cmpeq_epi8(high_, cs)))
             << 16;
}

inline void WindowView::Chunk::copyTo(char* out) const {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low_);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + 1, high_);
}
#else
inline WindowView::Chunk::Chunk(const WindowView& view, std::size_t from)
    : bytes_(view.bytes_ + from) {}

inline std::uint32_t WindowView::Chunk::matches(char c) const {
  std::uint32_t bits = 0;
  for (unsigned i = 0; i < kChunkSize; ++i) {
    bits |= static_cast<std::uint32_t>(bytes_[i] == c) << i;
  }
  return bits;
}

inline void WindowView::Chunk::copyTo(char* out) const {
  std::memcpy(out, bytes_, kChunkSize);
}
#endif

inline bool TextLineReader::viewWindow(WindowView* view) {
  if (!atLineStart_) return false;
  // What readLine would do first at this point.
  if (pos_ >= end_ && !refill()) return false;
  view->bytes_ = buffer_;
  view->events_ = events_;
  view->position_ = pos_;
  view->end_ = end_;
  return true;
}

inline void TextLineReader::resumeAt(std::size_t position, ResumePoint point) {
  pos_ = position;
  atLineStart_ = point == ResumePoint::LineStart;
  lineCopies_ = point == ResumePoint::InCopiedLine;
}

inline ReadStatus TextLineReader::readLine(LinePiece* piece) {
  if (pos_ < end_ && (tryStretch(piece) || tryInPlace(piece))) {
    return ReadStatus::Piece;
  }
  ReadStatus status = readPieceSlowly();
  *piece = slowPiece_;
  return status;
}

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_TEXT_LINE_READER_H_
