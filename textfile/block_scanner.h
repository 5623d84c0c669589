// The first of the reader's two passes over its read-ahead window: marks the
// few bytes where copying the input as it stands stops being the right
// output, so that the second pass can copy everything between them in
// blocks.
//
// For each byte there is a bit, bit i of word i / 64 for byte i.  A bit is
// set (an "event") at:
//   - a line start whose byte is not one the caller names: such a line is
//     not copied whole, and its kind must be decided;
//   - a CR that is dropped and not followed by LF: the output leaves it out;
//   - an LF that no dropped CR comes before: the output gains a CR.
// A CR is dropped unless a dropped CR is right before it (the DOS text
// rule: the byte after a dropped CR is kept, whatever it is).  Every byte
// from the end of the bytes given on is an event too, so that a search for
// the next event always stops.

#ifndef MERIVANE_TEXTFILE_BLOCK_SCANNER_H_
#define MERIVANE_TEXTFILE_BLOCK_SCANNER_H_

#include <cstddef>
#include <cstdint>

#include "textfile/text_file.h"

namespace merivane {

// The scanner looks at this many bytes at a time, a bit for each.
constexpr std::size_t kScanBlock = 64;

// A set of byte values.
class ByteSet {
 public:
  constexpr ByteSet() = default;
  constexpr void add(unsigned char c) {
    bits_[c / 64] |= std::uint64_t{1} << (c % 64);
  }
  constexpr bool has(char c) const {
    unsigned char u = static_cast<unsigned char>(c);
    return (bits_[u / 64] >> (u % 64)) & 1;
  }
  // How many ranges of consecutive byte values the set is made of.
  constexpr int ranges() const {
    int n = 0;
    for (int c = 0; c < 256; ++c) {
      if (has(static_cast<char>(c)) &&
          (c == 0 || !has(static_cast<char>(c - 1)))) {
        ++n;
      }
    }
    return n;
  }
  // The values 64 * i to 64 * i + 63, a bit for each.
  constexpr std::uint64_t word(int i) const { return bits_[i]; }

 private:
  std::uint64_t bits_[4] = {};
};

// What the scanner needs to know of the byte before the bytes it is
// given.  The start of a file is a line start with no CR before it.
struct ScanCarry {
  bool lf = true;          // an LF, or no byte at all: a line starts here
  bool cr = false;         // a CR
  bool droppedCr = false;  // a CR that the CR rule drops, not keeps
};

// A byte the AVX2 kernel looks out for, and where it says it saw one.
struct Avx2Watch {
  char byte;
  bool* seen;
};

// The AVX2 kernel's nibble tables for its usual blocks: the set's, with a
// bit of its own, in |marks|, for a Ctrl-Z and for a watched byte, so that
// the one classification that finds the line starts finds those too, and
// sends their block the exact way.  A bit no byte of the set has may also
// mark one other byte, which only sends its block the exact way.  |marks|
// is 0 where they could not be given a bit each.
struct MarkedNibbles {
  unsigned char byLow[16] = {};
  unsigned char byHigh[16] = {};
  unsigned char marks = 0;
};

// The instruction sets the scanner can use.  Every kernel marks the same
// events; they differ in speed only.
enum class ScanKernel { Portable, Sse2, Avx2 };

// Whether this processor and build have |kernel|.
bool scanKernelAvailable(ScanKernel kernel);
// The fastest kernel this processor and build have, found once.
ScanKernel bestScanKernel();

// How many lines end in the bytes from |p| to |end|: every LF ends one,
// whatever CR comes before it.  Counted with |kernel|, or, where this
// processor lacks that one, with the best it has; every kernel gives the
// same count.  The notes' line numbers come from it.
std::uint64_t linesEndedBy(ScanKernel kernel, const char* p, const char* end);

class BlockScanner {
 public:
  // Up to this many ranges of consecutive byte values are matched with vector
  // instructions; a set of more ranges is matched byte by byte, several times
  // slower.  A set the program always uses is checked against it where it
  // is made.
  static constexpr int kMaxRanges = 4;

  // A scanner for which a line starting with a byte of |wholeLineStarts|
  // needs no decision: it is copied whole.  It scans with |kernel|, or,
  // where this processor lacks that one, with the best it has.  The program
  // keeps the best; tests name each kernel in turn.
  explicit BlockScanner(const ByteSet& wholeLineStarts,
                        ScanKernel kernel = bestScanKernel());

  // The kernel it scans with.
  ScanKernel kernel() const { return kernel_; }

  // Words of events that scan writes for |length| bytes, the last of them
  // all ones.
  static constexpr std::size_t eventWords(std::size_t length) {
    return (length + kScanBlock - 1) / kScanBlock + 1;
  }

  // Marks in |events|, which has eventWords(*length) words, the events of
  // the first |*length| bytes at |data|, given what came before them;
  // or, where a Ctrl-Z is among them, which ends a DOS text file, those of
  // the bytes before it, and sets |*length| to their number.  The
  // bytes are read in whole blocks of kScanBlock, up to kScanBlock - 1
  // bytes past the length; what those hold does not matter.  Returns what
  // the next bytes need to know of the last one.
  ScanCarry scan(const char* data, std::size_t* length, ScanCarry in,
                 std::uint64_t* events, bool* sawWatched = nullptr) const;

  // Looks out for |c| from now on: scan sets |*sawWatched|, if given, where
  // one of the bytes it marks the events of is |c|.  The AVX2 kernel finds
  // it in the lookup that finds the line starts, at no cost where its
  // tables have a bit to spare for it (MarkedNibbles); the others with one
  // look more at the bytes.
  void watchFor(char c);

  // A range of byte values lo, lo + 1, ..., lo + span.
  struct Range {
    unsigned char lo;
    unsigned char span;
  };

 private:
  // scan, with the kernel in use, stopping at a Ctrl-Z.
  ScanCarry scanWithKernel(const char* data, std::size_t* length, ScanCarry in,
                           std::uint64_t* events, bool* sawWatched) const;

  ByteSet starts_;
  ScanKernel kernel_;
  Range ranges_[kMaxRanges] = {};
  int rangeCount_ = 0;  // -1: too many ranges for the vector kernels
  // The set as two tables of sixteen, for a byte shuffle: the low nibble
  // of a byte picks a mask of the high nibbles that go with it, the high
  // nibble a bit to test in it.  Only bytes below 0x80 fit in eight bits.
  unsigned char byLowNibble_[16] = {};
  unsigned char byHighNibble_[16] = {};
  bool nibblesHoldSet_ = true;
  // The tables marked for a Ctrl-Z, and for a Ctrl-Z and the watched byte.
  MarkedNibbles markedForCtrlZ_;
  MarkedNibbles markedForWatched_;
  char watched_ = 0;
  bool watching_ = false;
};

// The position of the lowest set bit of |bits|, which is not 0.
inline unsigned lowestBit(std::uint64_t bits) {
#if defined(__GNUC__) || defined(__clang__)
  return static_cast<unsigned>(__builtin_ctzll(bits));
#else
  unsigned n = 0;
  while ((bits & 1) == 0) {
    bits >>= 1;
    ++n;
  }
  return n;
#endif
}

// The first event at or after byte |from| in |events|.  The search stops at
// the end of the scanned bytes at the latest, which is an event.
inline std::size_t nextEvent(const std::uint64_t* events, std::size_t from) {
  std::size_t word = from / kScanBlock;
  std::uint64_t bits =
      events[word] & (~std::uint64_t{0} << (from % kScanBlock));
  while (bits == 0) bits = events[++word];
  return word * kScanBlock + lowestBit(bits);
}

// Whether an event lies in |events| at |from| or after it and before |to|,
// which is within the scanned bytes.
inline bool eventBefore(const std::uint64_t* events, std::size_t from,
                        std::size_t to) {
  if (from >= to) return false;
  std::size_t word = from / kScanBlock;
  const std::size_t last = (to - 1) / kScanBlock;
  std::uint64_t bits =
      events[word] & (~std::uint64_t{0} << (from % kScanBlock));
  while (word != last) {
    if (bits != 0) return true;
    bits = events[++word];
  }
  const unsigned top = static_cast<unsigned>((to - 1) % kScanBlock);
  return (bits & (~std::uint64_t{0} >> (kScanBlock - 1 - top))) != 0;
}

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_BLOCK_SCANNER_H_
