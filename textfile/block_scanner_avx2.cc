// The block scanner's kernel for processors with AVX2.  This file alone is
// compiled for AVX2; the scanner calls it only where the processor has it.

#include <immintrin.h>

#include <algorithm>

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

// Scans with |outside(v)|, a mask of the bytes of |v| that may not begin a
// line copied whole, for the exact way, and |usual(v, &marked)| for the
// usual blocks: the same mask, with bytes or'd into |marked| that have a bit
// of |marks| where a Ctrl-Z or the watched byte is among them, which then
// sends the block the exact way.
// |watch|, if not null, names a byte to look out for and where to say it
// was seen.
template <typename Outside, typename Usual>
ScanCarry scanWith(const char* data, std::size_t* length, ScanCarry in,
                   std::uint64_t* events, Outside outside, Usual usual,
                   __m256i marks, const Avx2Watch* watch) {
  const __m256i crs = _mm256_set1_epi8(kCR);
  const __m256i lfs = _mm256_set1_epi8(kLF);
  const __m256i ctrlZs = _mm256_set1_epi8(kCtrlZ);
  const __m256i watcheds =
      _mm256_set1_epi8(watch != nullptr ? watch->byte : kCtrlZ);
  const auto classify = [&](const char* p) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    BlockMasks m;
    m.cr = bits(_mm256_cmpeq_epi8(a, crs), _mm256_cmpeq_epi8(b, crs));
    m.lf = bits(_mm256_cmpeq_epi8(a, lfs), _mm256_cmpeq_epi8(b, lfs));
    m.starts = ~bits(outside(a), outside(b));
    m.ctrlZ = bits(_mm256_cmpeq_epi8(a, ctrlZs), _mm256_cmpeq_epi8(b, ctrlZs));
    if (watch != nullptr) {
      m.watched =
          bits(_mm256_cmpeq_epi8(a, watcheds), _mm256_cmpeq_epi8(b, watcheds));
    }
    return m;
  };
  // The events of 32 bytes at |p| straight from the bytes around each:
  // a byte after an LF that begins no line copied whole, an LF without a
  // CR before it, a CR without an LF after.  |marked| gathers the CRs with
  // a CR before them, for which that is not the rule, all ones, and the
  // marked bytes.
  const auto half = [&](const char* p, __m256i* marked) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i before =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1));
    const __m256i after =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const __m256i cr = _mm256_cmpeq_epi8(v, crs);
    const __m256i crBefore = _mm256_cmpeq_epi8(before, crs);
    *marked = _mm256_or_si256(*marked, _mm256_and_si256(cr, crBefore));
    const __m256i lineStart =
        _mm256_and_si256(_mm256_cmpeq_epi8(before, lfs), usual(v, marked));
    const __m256i bareLf =
        _mm256_andnot_si256(crBefore, _mm256_cmpeq_epi8(v, lfs));
    const __m256i loneCr =
        _mm256_andnot_si256(_mm256_cmpeq_epi8(after, lfs), cr);
    return _mm256_or_si256(lineStart, _mm256_or_si256(bareLf, loneCr));
  };
  const auto fastPath = [&](const char* p, std::uint64_t* found) {
    __m256i marked = _mm256_setzero_si256();
    const __m256i low = half(p, &marked);
    const __m256i high = half(p + 32, &marked);
    if (!_mm256_testz_si256(marked, marks)) return false;
    *found = bits(low, high);
    return true;
  };
  return scanBlocks(data, length, in, events, classify, fastPath,
                    watch != nullptr ? watch->seen : nullptr);
}

// |outside| for the usual blocks, with a compare that marks a Ctrl-Z and
// the watched byte, with one look for both: or'd with |special|, their
// bits that differ, each gives |specialTarget|.  The few other bytes it
// marks too only send their block the exact way.
template <typename Outside>
ScanCarry scanComparing(const char* data, std::size_t* length, ScanCarry in,
                        std::uint64_t* events, Outside outside,
                        const Avx2Watch* watch) {
  const char watched = watch != nullptr ? watch->byte : kCtrlZ;
  const __m256i special = _mm256_set1_epi8(static_cast<char>(kCtrlZ ^ watched));
  const __m256i specialTarget =
      _mm256_set1_epi8(static_cast<char>(kCtrlZ | (kCtrlZ ^ watched)));
  const auto usual = [&](__m256i v, __m256i* marked) {
    *marked = _mm256_or_si256(
        *marked, _mm256_cmpeq_epi8(_mm256_or_si256(v, special), specialTarget));
    return outside(v);
  };
  return scanWith(data, length, in, events, outside, usual,
                  _mm256_set1_epi8(-1), watch);
}

// The set by ranges of byte values.
template <int N>
ScanCarry scan(const char* data, std::size_t* length, ScanCarry in,
               std::uint64_t* events, const BlockScanner::Range* ranges,
               const Avx2Watch* watch) {
  __m256i lo[N > 0 ? N : 1], span[N > 0 ? N : 1];
  for (int r = 0; r < N; ++r) {
    lo[r] = _mm256_set1_epi8(static_cast<char>(ranges[r].lo));
    span[r] = _mm256_set1_epi8(static_cast<char>(ranges[r].span));
  }
  const __m256i ones = _mm256_set1_epi8(-1);
  return scanComparing(
      data, length, in, events,
      [&](__m256i v) {
        return N > 0 ? _mm256_xor_si256(inRanges<N>(v, lo, span), ones) : ones;
      },
      watch);
}

// A 16-byte table, in both lanes.
inline __m256i table(const unsigned char* entries) {
  return _mm256_broadcastsi128_si256(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries)));
}

// The set by nibble tables: a byte is in it when the entry its low nibble
// picks has a bit in common with the entry its high nibble picks.  The
// usual blocks look the bytes up in |marked|'s tables, which find a Ctrl-Z
// and the watched byte as well, where they could be given bits.
ScanCarry scanByNibbles(const char* data, std::size_t* length, ScanCarry in,
                        std::uint64_t* events, const unsigned char* byLow,
                        const unsigned char* byHigh,
                        const MarkedNibbles* marked, const Avx2Watch* watch) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  const auto lookUp = [&](__m256i v, __m256i lowTable, __m256i highTable) {
    const __m256i low =
        _mm256_shuffle_epi8(lowTable, _mm256_and_si256(v, nibble));
    const __m256i high = _mm256_shuffle_epi8(
        highTable, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    return _mm256_and_si256(low, high);
  };
  const __m256i lowTable = table(byLow);
  const __m256i highTable = table(byHigh);
  const auto outside = [&](__m256i v) {
    return _mm256_cmpeq_epi8(lookUp(v, lowTable, highTable), zero);
  };
  if (marked->marks == 0) {
    return scanComparing(data, length, in, events, outside, watch);
  }
  const __m256i markedLow = table(marked->byLow);
  const __m256i markedHigh = table(marked->byHigh);
  // A marked byte counts as in the set here, in a block that goes the
  // exact way all the same.
  const auto usual = [&](__m256i v, __m256i* found) {
    const __m256i bits = lookUp(v, markedLow, markedHigh);
    *found = _mm256_or_si256(*found, bits);
    return _mm256_cmpeq_epi8(bits, zero);
  };
  return scanWith(data, length, in, events, outside, usual,
                  _mm256_set1_epi8(static_cast<char>(marked->marks)), watch);
}
}  // namespace

std::uint64_t linesEndedAvx2(const char** from, const char* end) {
  const char* p = *from;
  std::uint64_t lines = 0;
  const __m256i lf = _mm256_set1_epi8(kLF);
  const __m256i zero = _mm256_setzero_si256();
  while (end - p >= 128) {
    const char* const stop =
        p + 128 * std::min<std::size_t>(static_cast<std::size_t>(end - p) / 128,
                                        63);
    __m256i counts = zero;
    for (; p != stop; p += 128) {
      const __m256i* at = reinterpret_cast<const __m256i*>(p);
      const __m256i matches = _mm256_add_epi8(
          _mm256_add_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(at), lf),
                          _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 1), lf)),
          _mm256_add_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(at + 2), lf),
                          _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 3), lf)));
      counts = _mm256_add_epi8(counts, matches);
    }
    const __m256i sums = _mm256_sad_epu8(_mm256_sub_epi8(zero, counts), zero);
    lines += static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 0)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 1)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 2)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 3));
  }
  *from = p;
  return lines;
}

ScanCarry scanWithAvx2(const char* data, std::size_t* length, ScanCarry in,
                       std::uint64_t* events, const BlockScanner::Range* ranges,
                       int rangeCount, const unsigned char* byLowNibble,
                       const unsigned char* byHighNibble,
                       const MarkedNibbles* marked, const Avx2Watch* watch) {
  if (byLowNibble != nullptr) {
    return scanByNibbles(data, length, in, events, byLowNibble, byHighNibble,
                         marked, watch);
  }
  return withRangeCount(rangeCount, [&](auto count) {
    return scan<decltype(count)::value>(data, length, in, events, ranges,
                                        watch);
  });
}

}  // namespace merivane
