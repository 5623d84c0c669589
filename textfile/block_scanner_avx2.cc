// The block scanner's kernel for processors with AVX2.  This file alone is
// compiled for AVX2; the scanner calls it only where the processor has it.

#include <immintrin.h>

#include "textfile/block_scanner.h"
#include "textfile/scan_blocks.h"

namespace merivane {

namespace {

template <int N>
inline __m256i inRanges(__m256i v, const __m256i* lo, const __m256i* span) {
  __m256i any = _mm256_setzero_si256();
  for (int r = 0; r < N; ++r) {
    __m256i x = _mm256_sub_epi8(v, lo[r]);
    any =
        _mm256_or_si256(any, _mm256_cmpeq_epi8(_mm256_min_epu8(x, span[r]), x));
  }
  return any;
}

// The 64 bits of a block from the byte masks of its two halves.
inline std::uint64_t bits(__m256i low, __m256i high) {
  return static_cast<std::uint64_t>(
             static_cast<unsigned>(_mm256_movemask_epi8(low))) |
         static_cast<std::uint64_t>(
             static_cast<unsigned>(_mm256_movemask_epi8(high)))
             << 32;
}

// Scans with |starts(a, b)|, the bits of the bytes of the two halves of a
// block that may begin a line copied whole.
template <typename Starts>
ScanCarry scanWith(const char* data, std::size_t length, ScanCarry in,
                   std::uint64_t* events, Starts starts) {
  const __m256i crs = _mm256_set1_epi8(kCR);
  const __m256i lfs = _mm256_set1_epi8(kLF);
  return scanBlocks(data, length, in, events, [&](const char* p) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    BlockMasks m;
    m.cr = bits(_mm256_cmpeq_epi8(a, crs), _mm256_cmpeq_epi8(b, crs));
    m.lf = bits(_mm256_cmpeq_epi8(a, lfs), _mm256_cmpeq_epi8(b, lfs));
    m.starts = starts(a, b);
    return m;
  });
}

// The set by runs of byte values.
template <int N>
ScanCarry scan(const char* data, std::size_t length, ScanCarry in,
               std::uint64_t* events, const BlockScanner::Range* ranges) {
  __m256i lo[N > 0 ? N : 1], span[N > 0 ? N : 1];
  for (int r = 0; r < N; ++r) {
    lo[r] = _mm256_set1_epi8(static_cast<char>(ranges[r].lo));
    span[r] = _mm256_set1_epi8(static_cast<char>(ranges[r].span));
  }
  return scanWith(data, length, in, events, [&](__m256i a, __m256i b) {
    return N > 0 ? bits(inRanges<N>(a, lo, span), inRanges<N>(b, lo, span))
                 : std::uint64_t{0};
  });
}

// The set by nibble tables: a byte is in it when the entry its low nibble
// picks has the bit its high nibble picks.
ScanCarry scanByNibbles(const char* data, std::size_t length, ScanCarry in,
                        std::uint64_t* events, const unsigned char* byLow,
                        const unsigned char* byHigh) {
  const __m256i lowTable = _mm256_broadcastsi128_si256(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(byLow)));
  const __m256i highTable = _mm256_broadcastsi128_si256(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(byHigh)));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  const auto outside = [&](__m256i v) {
    __m256i low = _mm256_shuffle_epi8(lowTable, _mm256_and_si256(v, nibble));
    __m256i high = _mm256_shuffle_epi8(
        highTable, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    return _mm256_cmpeq_epi8(_mm256_and_si256(low, high), zero);
  };
  return scanWith(data, length, in, events, [&](__m256i a, __m256i b) {
    return ~bits(outside(a), outside(b));
  });
}

}  // namespace

ScanCarry scanWithAvx2(const char* data, std::size_t length, ScanCarry in,
                       std::uint64_t* events, const BlockScanner::Range* ranges,
                       int rangeCount, const unsigned char* byLowNibble,
                       const unsigned char* byHighNibble) {
  if (byLowNibble != nullptr) {
    return scanByNibbles(data, length, in, events, byLowNibble, byHighNibble);
  }
  switch (rangeCount) {
    case 0:
      return scan<0>(data, length, in, events, ranges);
    case 1:
      return scan<1>(data, length, in, events, ranges);
    case 2:
      return scan<2>(data, length, in, events, ranges);
    case 3:
      return scan<3>(data, length, in, events, ranges);
    default:
      return scan<4>(data, length, in, events, ranges);
  }
}

}  // namespace merivane
