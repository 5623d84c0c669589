// DOS text files: what the reader and the writer of textfile/ share.
//
// Both files of a conversion are DOS text files: lines end with CR LF and a
// Ctrl-Z byte, where there is one, ends the file.  The reader
// (text_line_reader.h) takes these conventions out and the writer
// (text_line_writer.h) puts them back.  All I/O is binary underneath, so the
// bytes written are the same on every platform.

#ifndef MERIVANE_TEXTFILE_TEXT_FILE_H_
#define MERIVANE_TEXTFILE_TEXT_FILE_H_

#include <cstddef>

namespace merivane {

// The bytes that matter in a DOS text file.
constexpr char kCR = 0x0D;
constexpr char kLF = 0x0A;
constexpr char kCtrlZ = 0x1A;

// A line piece holds at most kMaxPieceLength bytes, its LF counted; a
// longer line arrives as several pieces.  kLineBufferSize, one more, is the
// farthest the reader looks for the LF that ends a piece: a CR before
// that LF is dropped, and not counted.
constexpr std::size_t kLineBufferSize = 80;
constexpr std::size_t kMaxPieceLength = kLineBufferSize - 1;

// Bytes are copied in chunks of kChunkSize, and never fewer than
// kShortCopy at a time: most stretches of lines are shorter than that, and
// their copy then needs no count.  So up to kShortCopy - 1 bytes after the
// last one that counts may be read or written.  Only the reader and the writer,
// which keep that much room after their bytes, do it.
constexpr std::size_t kChunkSize = 32;
constexpr std::size_t kShortCopy = 3 * kChunkSize;

// A few byte values, known when the program is compiled, for searches that
// stop at any of them: ByteList<'"'> or ByteList<'"', '\t'>.
template <char... Bytes>
struct ByteList {
  static_assert(sizeof...(Bytes) > 0, "a byte to look for");
  static constexpr std::size_t kSize = sizeof...(Bytes);
  static constexpr char kBytes[] = {Bytes...};
  static constexpr bool has(char c) { return ((c == Bytes) || ...); }
};

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_TEXT_FILE_H_
