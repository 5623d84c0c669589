// Inside the block scanner: the bit logic that turns the CR, LF and
// line-start masks of each block into events.  Each kernel of
// block_scanner.cc and block_scanner_avx2.cc compiles it with its own way of
// making the masks, for its own instruction set; it has internal linkage so
// that no kernel's copy stands in for another's.

#ifndef MERIVANE_TEXTFILE_SCAN_BLOCKS_H_
#define MERIVANE_TEXTFILE_SCAN_BLOCKS_H_

#include <cstddef>
#include <cstdint>

#include "textfile/block_scanner.h"

namespace merivane {
namespace {

// The masks of one block of kScanBlock bytes: bit i for byte i.
struct BlockMasks {
  std::uint64_t cr;
  std::uint64_t lf;
  std::uint64_t starts;  // bytes that may begin a line that is copied whole
};

// |classify(p)| gives the masks of the block at p.
template <typename Classify>
inline ScanCarry scanBlocks(const char* data, std::size_t length, ScanCarry in,
                            std::uint64_t* events, Classify classify) {
  constexpr std::uint64_t kEven = 0x5555555555555555u;
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  const std::size_t blocks = (length + kScanBlock - 1) / kScanBlock;
  const std::size_t tail = length % kScanBlock;
  const std::uint64_t lastValid =
      tail == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << tail) - 1;
  std::uint64_t prevLf = in.lf, prevCr = in.cr, prevDropper = in.dropper;
  // Whether the last byte of the block before was a dropped CR whose
  // successor, the first byte of this block, is not yet known.
  std::uint64_t pending = 0;
  ScanCarry out = in;
  for (std::size_t b = 0; b < blocks; ++b) {
    BlockMasks m = classify(data + b * kScanBlock);
    const std::uint64_t valid = b + 1 == blocks ? lastValid : ~std::uint64_t{0};
    const std::uint64_t cr = m.cr & valid;
    const std::uint64_t lf = m.lf & valid;
    if (b > 0) events[b - 1] |= pending & ~(lf << 63);

    // In a run of CRs every other one is dropped, from the first on: the
    // runs that start on an even bit drop their even bits, the others
    // their odd bits.  Adding a run's first bit to the mask clears the
    // run, which the exclusive or then gives back.  A run from the block
    // before goes on with the parity it had.  Most blocks have no run.
    std::uint64_t dropper = cr;  // a lone CR is dropped
    if ((cr & ((cr << 1) | prevCr)) != 0) {
      std::uint64_t starts = cr & ~((cr << 1) | prevCr);
      std::uint64_t evenStarts = starts & kEven;
      std::uint64_t oddStarts = starts & ~kEven;
      if (prevCr & cr & 1) {
        if (prevDropper) {
          oddStarts |= 1;
        } else {
          evenStarts |= 1;
        }
      }
      const std::uint64_t inEven = ((cr + evenStarts) ^ cr) & cr;
      const std::uint64_t inOdd = ((cr + oddStarts) ^ cr) & cr;
      dropper = (inEven & kEven) | (inOdd & ~kEven);
    }

    const std::uint64_t lineStarts = (lf << 1) | prevLf;
    std::uint64_t found = (lineStarts & ~m.starts) |
                          (lf & ~((dropper << 1) | prevDropper)) |
                          (dropper & ~(lf >> 1) & ~kTop);
    pending = dropper & kTop;
    if (b + 1 == blocks) {
      found |= ~valid;
      const unsigned last = static_cast<unsigned>((length - 1) % kScanBlock);
      out.lf = (lf >> last) & 1;
      out.cr = (cr >> last) & 1;
      out.dropper = (dropper >> last) & 1;
    }
    events[b] = found;
    prevLf = lf >> 63;
    prevCr = cr >> 63;
    prevDropper = dropper >> 63;
  }
  // What follows the last byte is not known yet, so a dropped CR there is
  // decided by the reader.
  if (blocks > 0) events[blocks - 1] |= pending;
  events[blocks] = ~std::uint64_t{0};
  return out;
}

}  // namespace
}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_SCAN_BLOCKS_H_
