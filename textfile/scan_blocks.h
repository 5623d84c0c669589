// Inside the block scanner: the bit logic that turns the CR, LF and
// line-start masks of each block into events.  Each kernel of
// block_scanner.cc and block_scanner_avx2.cc compiles it with its own code
// for making the masks, for its own instruction set; it has internal linkage so
// that no kernel's copy stands in for another's.

#ifndef MERIVANE_TEXTFILE_SCAN_BLOCKS_H_
#define MERIVANE_TEXTFILE_SCAN_BLOCKS_H_

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "textfile/block_scanner.h"

namespace merivane {
namespace {

// The masks of one block of kScanBlock bytes: bit i for byte i.
struct BlockMasks {
  std::uint64_t cr;
  std::uint64_t lf;
  std::uint64_t starts;  // bytes that may begin a line that is copied whole
  std::uint64_t ctrlZ;
  std::uint64_t watched = 0;  // bytes of the one a kernel looks out for
};

// No block takes a fast path: every one is worked out from its masks.
struct NoFastPath {
  bool operator()(const char*, std::uint64_t*) const { return false; }
};

// |classify(p)| gives the masks of the block at p.  |fastPath(p, events)| may
// mark the events of a block at p with a kernel's own instructions instead,
// and return true, where every CR of the block is dropped: it sees the byte
// before the block and the byte after it, and is only asked where
// both are bytes of the scan and the byte in front is no kept CR.  It
// returns false for a block with two CRs in a row, counting the byte
// before, or with a Ctrl-Z or a watched byte, and may return false for any
// block.
//
// At the first Ctrl-Z the scan stops: |*length| becomes its position, and
// the events are not all marked.
// Where |sawWatched| is given, it is set when a block's watched mask has
// a bit among the bytes scanned.
template <typename Classify, typename FastPath = NoFastPath>
inline ScanCarry scanBlocks(const char* data, std::size_t* lengthInOut,
                            ScanCarry in, std::uint64_t* events,
                            Classify classify, FastPath fastPath = FastPath(),
                            bool* sawWatched = nullptr) {
  const std::size_t length = *lengthInOut;
  constexpr std::uint64_t kEven = 0x5555555555555555u;
  const std::size_t blocks = (length + kScanBlock - 1) / kScanBlock;
  const std::size_t tail = length % kScanBlock;
  const std::uint64_t lastValid =
      tail == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << tail) - 1;
  ScanCarry carry = in;  // of the byte before the block
  for (std::size_t b = 0; b < blocks; ++b) {
    if (b > 0 && (carry.droppedCr || !carry.cr)) {
      // Blocks that take the fast path, one after another, up to one that
      // does not or the last.
      const std::size_t from = b;
      while (b + 1 < blocks && fastPath(data + b * kScanBlock, events + b)) ++b;
      if (b > from) {
        const char before = data[b * kScanBlock - 1];
        carry.lf = before == kLF;
        carry.cr = carry.droppedCr = before == kCR;
      }
    }
    const char* p = data + b * kScanBlock;
    const bool last = b + 1 == blocks;
    BlockMasks m = classify(p);
    const std::uint64_t valid = last ? lastValid : ~std::uint64_t{0};
    if (sawWatched != nullptr && (m.watched & valid) != 0) *sawWatched = true;
    if ((m.ctrlZ & valid) != 0) {
      *lengthInOut = b * kScanBlock + lowestBit(m.ctrlZ & valid);
      return carry;
    }
    const std::uint64_t cr = m.cr & valid;
    const std::uint64_t lf = m.lf & valid;
    const std::uint64_t prevLf = carry.lf, prevCr = carry.cr,
                        prevDroppedCr = carry.droppedCr;

    // In a row of CRs every other one is dropped, from the first on: the
    // rows that start on an even bit drop their even bits, the others
    // their odd bits.  Adding a row's first bit to the mask clears the
    // row, which the exclusive or then gives back.  A row from the block
    // before goes on with the parity it had.  Most blocks have no row.
    std::uint64_t dropped = cr;  // the CRs dropped; a lone one always is
    if ((cr & ((cr << 1) | prevCr)) != 0) {
      std::uint64_t starts = cr & ~((cr << 1) | prevCr);
      std::uint64_t evenStarts = starts & kEven;
      std::uint64_t oddStarts = starts & ~kEven;
      if (prevCr & cr & 1) {
        if (prevDroppedCr) {
          oddStarts |= 1;
        } else {
          evenStarts |= 1;
        }
      }
      const std::uint64_t inEven = ((cr + evenStarts) ^ cr) & cr;
      const std::uint64_t inOdd = ((cr + oddStarts) ^ cr) & cr;
      dropped = (inEven & kEven) | (inOdd & ~kEven);
    }

    // What follows the last byte of the scan is not known yet, so a
    // dropped CR there is left to the reader to decide.
    const std::uint64_t nextLf = !last && p[kScanBlock] == kLF;
    const std::uint64_t lineStarts = (lf << 1) | prevLf;
    std::uint64_t found = (lineStarts & ~m.starts) |
                          (lf & ~((dropped << 1) | prevDroppedCr)) |
                          (dropped & ~((lf >> 1) | (nextLf << 63)));
    if (last) found |= ~valid;
    events[b] = found;
    const unsigned top =
        last ? static_cast<unsigned>((length - 1) % kScanBlock) : 63;
    carry.lf = (lf >> top) & 1;
    carry.cr = (cr >> top) & 1;
    carry.droppedCr = (dropped >> top) & 1;
  }
  events[blocks] = ~std::uint64_t{0};
  return carry;
}

// Calls |scan| with std::integral_constant<int, N>, N being |count|, a
// number of ranges from 0 to BlockScanner::kMaxRanges: a kernel is
// compiled for each number of ranges a scanner can have, however many
// kMaxRanges allows.
template <int N = 0, typename Scan>
inline ScanCarry withRangeCount(int count, Scan scan) {
  if constexpr (N < BlockScanner::kMaxRanges) {
    if (count != N) return withRangeCount<N + 1>(count, scan);
  }
  return scan(std::integral_constant<int, N>());
}

// Each range takes two vector registers, and SSE2 has sixteen: with three
// for CR, LF and Ctrl-Z, one for the bytes and two for the match, five
// ranges are the most that stay in registers.
static_assert(BlockScanner::kMaxRanges >= 1 && BlockScanner::kMaxRanges <= 5,
              "BlockScanner::kMaxRanges is how many ranges the vector "
              "kernels match in registers, 1 to 5: for a set of more ranges, "
              "leave it and let such a set be matched a byte at a time, or "
              "add a kernel that matches it by nibble tables, as the AVX2 "
              "kernel does for bytes below 0x80");

}  // namespace
}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_SCAN_BLOCKS_H_
