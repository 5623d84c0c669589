#include "textfile/block_scanner.h"

#include <algorithm>
#include <cstring>

#include "textfile/scan_blocks.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define MERIVANE_SCAN_SSE2 1
#endif

// The C library has asked the processor already, as it starts every
// program; the compiler's own check, __builtin_cpu_supports, would ask
// again, in a constructor that runs before main whether a file is scanned or
// not.
#if defined(MERIVANE_SCAN_AVX2) && defined(__GLIBC__) && \
    __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define MERIVANE_GLIBC_CPU_FEATURES 1
#endif

namespace merivane {

#if defined(MERIVANE_SCAN_AVX2)
// In block_scanner_avx2.cc, built for processors with AVX2.
// |byLowNibble| and |byHighNibble| are the set as nibble tables, or null.
ScanCarry scanWithAvx2(const char* data, std::size_t* length, ScanCarry in,
                       std::uint64_t* events, const BlockScanner::Range* ranges,
                       int rangeCount, const unsigned char* byLowNibble,
                       const unsigned char* byHighNibble,
                       const MarkedNibbles* marked, const Avx2Watch* watch);
// The line ends of the bytes from |p|, 128 at a time; gives the count and
// leaves in |*p| the first byte not counted, fewer than 128 before |end|.
std::uint64_t linesEndedAvx2(const char** p, const char* end);
#endif

namespace {

ScanCarry scanPortably(const char* data, std::size_t* length, ScanCarry in,
                       std::uint64_t* events, const ByteSet& starts) {
  return scanBlocks(data, length, in, events, [&starts](const char* p) {
    BlockMasks m = {0, 0, 0, 0};
    for (unsigned i = 0; i < kScanBlock; ++i) {
      m.ctrlZ |= static_cast<std::uint64_t>(p[i] == kCtrlZ) << i;
      m.cr |= static_cast<std::uint64_t>(p[i] == kCR) << i;
      m.lf |= static_cast<std::uint64_t>(p[i] == kLF) << i;
      m.starts |= static_cast<std::uint64_t>(starts.has(p[i])) << i;
    }
    return m;
  });
}

#if defined(MERIVANE_SCAN_SSE2)
// Bytes of |v| within one of the first |N| ranges: v - lo <= span, unsigned.
template <int N>
inline __m128i inRanges(__m128i v, const __m128i* lo, const __m128i* span) {
  __m128i any = _mm_setzero_si128();
  for (int r = 0; r < N; ++r) {
    __m128i x = _mm_sub_epi8(v, lo[r]);
    any = _mm_or_si128(any, _mm_cmpeq_epi8(_mm_min_epu8(x, span[r]), x));
  }
  return any;
}

template <int N>
ScanCarry scanSse2(const char* data, std::size_t* length, ScanCarry in,
                   std::uint64_t* events, const BlockScanner::Range* ranges) {
  __m128i lo[N > 0 ? N : 1], span[N > 0 ? N : 1];
  for (int r = 0; r < N; ++r) {
    lo[r] = _mm_set1_epi8(static_cast<char>(ranges[r].lo));
    span[r] = _mm_set1_epi8(static_cast<char>(ranges[r].span));
  }
  const __m128i crs = _mm_set1_epi8(kCR);
  const __m128i lfs = _mm_set1_epi8(kLF);
  const __m128i ctrlZs = _mm_set1_epi8(kCtrlZ);
  return scanBlocks(data, length, in, events, [&](const char* p) {
    BlockMasks m = {0, 0, 0, 0};
    for (unsigned i = 0; i < kScanBlock / 16; ++i) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p) + i);
      auto bits = [i](__m128i mask) {
        return static_cast<std::uint64_t>(
                   static_cast<unsigned>(_mm_movemask_epi8(mask)))
               << (16 * i);
      };
      m.cr |= bits(_mm_cmpeq_epi8(v, crs));
      m.lf |= bits(_mm_cmpeq_epi8(v, lfs));
      m.ctrlZ |= bits(_mm_cmpeq_epi8(v, ctrlZs));
      if (N > 0) m.starts |= bits(inRanges<N>(v, lo, span));
    }
    return m;
  });
}
#endif

}  // namespace

bool scanKernelAvailable(ScanKernel kernel) {
  switch (kernel) {
    case ScanKernel::Portable:
      return true;
    case ScanKernel::Sse2:
#if defined(MERIVANE_SCAN_SSE2)
      return true;
#else
      return false;
#endif
    case ScanKernel::Avx2:
#if defined(MERIVANE_GLIBC_CPU_FEATURES)
      return CPU_FEATURE_ACTIVE(AVX2);
#elif defined(MERIVANE_SCAN_AVX2)
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

namespace {

#if defined(MERIVANE_SCAN_AVX2)
// The high nibbles whose bits mark a byte where the bit of its own high
// nibble is taken, in the order tried: those of control bytes and DEL
// first, as the one other byte such a bit marks is then of those.
constexpr int kMarkBitOrder[8] = {0, 1, 7, 5, 6, 2, 4, 3};

// The tables |byLow| and |byHigh|, with each of the |count| bytes at
// |bytes| marked by a bit that no byte of the set and no other of them has.
MarkedNibbles markBytes(const unsigned char* byLow, const unsigned char* byHigh,
                        const char* bytes, int count) {
  MarkedNibbles out;
  std::memcpy(out.byLow, byLow, sizeof out.byLow);
  std::memcpy(out.byHigh, byHigh, sizeof out.byHigh);
  unsigned taken = 0;
  for (unsigned char high : out.byLow) taken |= high;
  for (int k = 0; k < count; ++k) {
    const unsigned char c = static_cast<unsigned char>(bytes[k]);
    if (c >= 0x80) return MarkedNibbles();
    const int high = c >> 4;
    int bit = (taken >> high & 1) == 0 ? high : -1;
    for (int h : kMarkBitOrder) {
      if (bit < 0 && (taken >> h & 1) == 0) bit = h;
    }
    if (bit < 0) return MarkedNibbles();
    const unsigned char mark = static_cast<unsigned char>(1u << bit);
    out.byLow[c & 15] |= mark;
    out.byHigh[high] |= mark;
    out.marks |= mark;
    taken |= mark;
  }
  return out;
}
#endif

// What the processor has does not change while the program runs: it is
// asked once.
bool bestFound = false;
ScanKernel best = ScanKernel::Portable;
}  // namespace

ScanKernel bestScanKernel() {
  if (!bestFound) {
    bestFound = true;
    best = scanKernelAvailable(ScanKernel::Avx2)   ? ScanKernel::Avx2
           : scanKernelAvailable(ScanKernel::Sse2) ? ScanKernel::Sse2
                                                   : ScanKernel::Portable;
  }
  return best;
}

// Made once a run, before the first scan: it visits the values of the set
// alone, not all 256.
BlockScanner::BlockScanner(const ByteSet& wholeLineStarts, ScanKernel kernel)
    : starts_(wholeLineStarts),
      kernel_(scanKernelAvailable(kernel) ? kernel : bestScanKernel()) {
  for (int h = 0; h < 8; ++h)
    byHighNibble_[h] = static_cast<unsigned char>(1u << h);
  int last = -2;  // the value before, if it is in the set
  for (int w = 0; w < 4; ++w) {
    for (std::uint64_t bits = starts_.word(w); bits != 0; bits &= bits - 1) {
      const int c = w * 64 + static_cast<int>(lowestBit(bits));
      if (c >= 0x80) nibblesHoldSet_ = false;
      byLowNibble_[c & 15] |= static_cast<unsigned char>(1u << ((c >> 4) & 7));
      if (c == last + 1 && rangeCount_ > 0) {
        ++ranges_[rangeCount_ - 1].span;
      } else if (rangeCount_ == kMaxRanges) {
        rangeCount_ = -1;
      } else if (rangeCount_ >= 0) {
        ranges_[rangeCount_++] = {static_cast<unsigned char>(c), 0};
      }
      last = c;
    }
  }
#if defined(MERIVANE_SCAN_AVX2)
  markedForCtrlZ_ = markBytes(byLowNibble_, byHighNibble_, &kCtrlZ, 1);
#endif
}

void BlockScanner::watchFor(char c) {
  watched_ = c;
  watching_ = true;
#if defined(MERIVANE_SCAN_AVX2)
  const char marked[] = {kCtrlZ, c};
  markedForWatched_ = markBytes(byLowNibble_, byHighNibble_, marked, 2);
#endif
}

ScanCarry BlockScanner::scanWithKernel(const char* data, std::size_t* length,
                                       ScanCarry in, std::uint64_t* events,
                                       bool* sawWatched) const {
#if defined(MERIVANE_SCAN_AVX2)
  if (rangeCount_ >= 0 && kernel_ == ScanKernel::Avx2) {
    const Avx2Watch watch{watched_, sawWatched};
    return scanWithAvx2(
        data, length, in, events, ranges_, rangeCount_,
        nibblesHoldSet_ ? byLowNibble_ : nullptr, byHighNibble_,
        sawWatched != nullptr ? &markedForWatched_ : &markedForCtrlZ_,
        sawWatched != nullptr ? &watch : nullptr);
  }
#endif
  ScanCarry out;
  if (rangeCount_ < 0 || kernel_ == ScanKernel::Portable) {
    out = scanPortably(data, length, in, events, starts_);
  } else {
#if defined(MERIVANE_SCAN_SSE2)
    out = withRangeCount(rangeCount_, [&](auto ranges) {
      return scanSse2<decltype(ranges)::value>(data, length, in, events,
                                               ranges_);
    });
#else
    out = scanPortably(data, length, in, events, starts_);
#endif
  }
  if (sawWatched != nullptr &&
      std::memchr(data, watched_, *length) != nullptr) {
    *sawWatched = true;
  }
  return out;
}

ScanCarry BlockScanner::scan(const char* data, std::size_t* length,
                             ScanCarry in, std::uint64_t* events,
                             bool* sawWatched) const {
  const std::size_t given = *length;
  bool saw = false;
  bool* watch = watching_ && sawWatched != nullptr ? &saw : nullptr;
  ScanCarry out = scanWithKernel(data, length, in, events, watch);
  // A Ctrl-Z stopped the scan: the bytes before it, again.
  if (*length != given) {
    saw = false;
    out = scanWithKernel(data, length, in, events, watch);
  }
  if (saw) *sawWatched = true;
  return out;
}

}  // namespace merivane

namespace merivane {

namespace {

#if defined(MERIVANE_SCAN_SSE2)
// 64 bytes at a time, into a byte for each of 16 places, which 63 looks at
// most fill.  Gives the count and leaves in |*p| the first byte not
// counted, fewer than 64 before |end|.
std::uint64_t linesEndedSse2(const char** from, const char* end) {
  const char* p = *from;
  std::uint64_t lines = 0;
  const __m128i lf = _mm_set1_epi8(kLF);
  const __m128i zero = _mm_setzero_si128();
  while (end - p >= 64) {
    const char* const stop =
        p +
        64 * std::min<std::size_t>(static_cast<std::size_t>(end - p) / 64, 63);
    __m128i counts = zero;
    for (; p != stop; p += 64) {
      const __m128i* at = reinterpret_cast<const __m128i*>(p);
      // A match is -1 in its byte; four of them at most in each.
      const __m128i matches = _mm_add_epi8(
          _mm_add_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(at), lf),
                       _mm_cmpeq_epi8(_mm_loadu_si128(at + 1), lf)),
          _mm_add_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(at + 2), lf),
                       _mm_cmpeq_epi8(_mm_loadu_si128(at + 3), lf)));
      counts = _mm_add_epi8(counts, matches);
    }
    // The bytes, made positive, summed in each half, each sum below 2^16.
    const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, counts), zero);
    lines += static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::uint64_t>(_mm_extract_epi16(sums, 4));
  }
  *from = p;
  return lines;
}
#endif

}  // namespace

std::uint64_t linesEndedBy(ScanKernel kernel, const char* p, const char* end) {
  if (!scanKernelAvailable(kernel)) kernel = bestScanKernel();
  std::uint64_t lines = 0;
#if defined(MERIVANE_SCAN_AVX2)
  if (kernel == ScanKernel::Avx2) lines += linesEndedAvx2(&p, end);
#endif
#if defined(MERIVANE_SCAN_SSE2)
  if (kernel != ScanKernel::Portable) lines += linesEndedSse2(&p, end);
#endif
  return lines + static_cast<std::uint64_t>(std::count(p, end, kLF));
}

}  // namespace merivane
