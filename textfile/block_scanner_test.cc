#include "textfile/block_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "textfile/test_support.h"

namespace merivane {
namespace {

using testing_support::availableKernels;
using testing_support::codeStarts;
using testing_support::kernelName;

// The events of |text|, as positions, worked out a byte at a time from the
// text rule: the scanner's reference model.  The end of the text is one.
std::vector<std::size_t> referenceEvents(const std::string& text,
                                         const ByteSet& starts) {
  std::vector<std::size_t> events;
  bool lineStart = true;
  bool prevDropped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dropped = c == '\r' && !prevDropped;
    const bool nextIsLf = i + 1 < text.size() && text[i + 1] == '\n';
    if ((lineStart && !starts.has(c)) || (dropped && !nextIsLf) ||
        (c == '\n' && !prevDropped)) {
      events.push_back(i);
    }
    lineStart = c == '\n';
    prevDropped = dropped;
  }
  events.push_back(text.size());
  return events;
}

// What follows the last byte of a part is not known when the part is
// scanned, so a dropped CR there is marked whatever comes next.
std::vector<std::size_t> withCuts(const std::string& text,
                                  std::vector<std::size_t> events,
                                  const std::vector<std::size_t>& cuts) {
  for (std::size_t cut : cuts) {
    std::size_t run = 0;
    while (run < cut && text[cut - 1 - run] == '\r') ++run;
    if (run % 2 == 1) events.push_back(cut - 1);  // the last CR is dropped
  }
  std::sort(events.begin(), events.end());
  events.erase(std::unique(events.begin(), events.end()), events.end());
  return events;
}

// The scanner's events, scanning |text| in parts split at |cuts| and
// handing each part the carry of the one before.
std::vector<std::size_t> scannedEvents(ScanKernel kernel,
                                       const std::string& text,
                                       const ByteSet& starts,
                                       const std::vector<std::size_t>& cuts) {
  BlockScanner scanner(starts, kernel);
  EXPECT_EQ(scanner.kernel(), kernel);
  std::vector<std::size_t> events;
  ScanCarry carry;
  std::size_t from = 0;
  std::vector<std::size_t> ends = cuts;
  ends.push_back(text.size());
  for (std::size_t to : ends) {
    // Room after the part, filled with what would most mislead.
    std::string part = text.substr(from, to - from) + std::string(64, '\n');
    std::vector<std::uint64_t> words(BlockScanner::eventWords(to - from));
    std::size_t length = to - from;
    carry = scanner.scan(part.data(), &length, carry, words.data());
    EXPECT_EQ(length, to - from);
    EXPECT_EQ(words.back(), ~std::uint64_t{0});
    for (std::size_t at = 0;; ++at) {
      at = nextEvent(words.data(), at);
      if (at >= to - from) break;
      events.push_back(from + at);
    }
    from = to;
  }
  events.push_back(text.size());
  return events;
}

TEST(BlockScannerTest, MarksWhereACopyStops) {
  struct Case {
    std::string text;
    std::vector<std::size_t> events;
  } cases[] = {
      {"", {0}},
      {"80012345 0063\r\n80012345 0001\r\n", {30}},
      {"\"T\"\r\n8000\r\n", {0, 5 + 6}},
      {"8000\n8000\n", {4, 9, 10}},
      {"8\r9\r\n", {1, 5}},           // a lone CR
      {"8\r\r\n", {1, 3, 4}},         // CR CR LF: the second is kept
      {"8\r\r\r\n", {1, 5}},          // the third is dropped before its LF
      {"8\r\r\r\r\n", {1, 3, 5, 6}},  // the fourth is kept: a bare LF
      {"\r\n8\r\n", {0, 5}},          // an empty line is decided
      {"#c\r\n.end\r\n", {4, 10}},
      {"8\r", {1, 2}},  // what follows a last CR is unknown
  };
  for (ScanKernel kernel : availableKernels()) {
    for (const Case& c : cases) {
      EXPECT_EQ(referenceEvents(c.text, codeStarts()), c.events) << c.text;
      EXPECT_EQ(scannedEvents(kernel, c.text, codeStarts(), {}), c.events)
          << kernelName(kernel) << " '" << c.text << "'";
    }
  }
}

// Every kernel, on random text in random parts, agrees with the byte rule;
// rows of CRs and parts that end inside them are where the carries matter.
TEST(BlockScannerTest, AgreesWithTheByteRule) {
  std::mt19937 random(1222);
  const char alphabet[] = {'\r', '\r', '\n', '\n', '8', 'A',  '#',
                           '"',  'x',  'f',  '.',  ' ', '\0', '\x80'};
  ByteSet manyRuns;  // too many ranges for the vector kernels
  for (int c = 0; c < 256; c += 3) manyRuns.add(static_cast<unsigned char>(c));
  ByteSet highBytes;  // beyond the nibble tables, within the ranges
  for (int c = 0x80; c < 0x86; ++c)
    highBytes.add(static_cast<unsigned char>(c));
  highBytes.add('8');
  // As many ranges as the vector kernels match, and one more, which they
  // leave to the portable one: bytes of the text, one range each, with a
  // byte above 0x7F or without, which the AVX2 kernel matches by ranges or
  // by nibble tables.
  const char runValues[] = {'#', '8', 'A', 'x', '.', ' ', '\0', 'f'};
  static_assert(BlockScanner::kMaxRanges + 1 <= sizeof runValues,
                "a value of the text for each range the test's sets need");
  enum class HighByte { Without, With };
  const auto runs = [&runValues](int count, HighByte high) {
    const bool highByte = high == HighByte::With;
    ByteSet set;
    for (int r = 0; r < count - highByte; ++r)
      set.add(static_cast<unsigned char>(runValues[r]));
    if (highByte) set.add(0x80);
    EXPECT_EQ(set.ranges(), count);
    return set;
  };
  const int most = BlockScanner::kMaxRanges;
  const ByteSet sets[] = {codeStarts(),
                          ByteSet(),
                          manyRuns,
                          highBytes,
                          runs(most, HighByte::Without),
                          runs(most, HighByte::With),
                          runs(most + 1, HighByte::Without),
                          runs(most + 1, HighByte::With)};
  for (int round = 0; round < 600; ++round) {
    std::string text(random() % 300, ' ');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < text.size(); at += 1 + random() % 100) {
      if (at > 0) cuts.push_back(at);
    }
    for (const ByteSet& set : sets) {
      const std::vector<std::size_t> expected = referenceEvents(text, set);
      for (ScanKernel kernel : availableKernels()) {
        ASSERT_EQ(scannedEvents(kernel, text, set, cuts),
                  withCuts(text, expected, cuts))
            << kernelName(kernel) << " round " << round << " set "
            << (&set - sets);
        ASSERT_EQ(scannedEvents(kernel, text, set, {}), expected)
            << kernelName(kernel) << " round " << round << " set "
            << (&set - sets);
      }
    }
  }
}

// Around each edge between blocks, where a kernel's fast path and its
// carries meet: every short pattern of CRs, LFs and line starts, at every
// place near the edge, with blocks before and after it.
TEST(BlockScannerTest, AgreesAtBlockEdges) {
  const std::string patterns[] = {"\r\n",       "\r\r\n", "\r\r\r\n",
                                  "\r\r\r\r\n", "\r8",    "\r\r8",
                                  "\n\"",       "\n\n",   "\r\"\r\n"};
  for (const std::string& pattern : patterns) {
    for (std::size_t at = 2 * kScanBlock - 6; at <= 2 * kScanBlock + 2; ++at) {
      std::string text = std::string(at, '8') + pattern;
      text += std::string(3 * kScanBlock, 'A') + "\n";
      const std::vector<std::size_t> expected =
          referenceEvents(text, codeStarts());
      for (ScanKernel kernel : availableKernels()) {
        EXPECT_EQ(scannedEvents(kernel, text, codeStarts(), {}), expected)
            << kernelName(kernel) << " at " << at;
      }
    }
  }
}

// A Ctrl-Z ends a text file: the scan stops at the first, wherever it is
// in a block, and marks the bytes before it as if they were all.
TEST(BlockScannerTest, StopsAtTheFirstCtrlZ) {
  std::string text;
  for (int line = 0; line < 40; ++line) {
    text += line % 5 == 0 ? "\"Infinite Lives\"\r\n" : "80012345 0063\n";
  }
  for (std::size_t at = 0; at <= text.size(); at += 7) {
    std::string input = text;
    input.insert(at,
                 "\x1A"
                 "8\x1A\n");
    input += std::string(kScanBlock, '\n');
    const std::vector<std::size_t> expected =
        referenceEvents(text.substr(0, at), codeStarts());
    for (ScanKernel kernel : availableKernels()) {
      BlockScanner scanner(codeStarts(), kernel);
      const std::size_t given = input.size() - kScanBlock;
      std::size_t length = given;
      std::vector<std::uint64_t> words(BlockScanner::eventWords(given));
      scanner.scan(input.data(), &length, ScanCarry(), words.data());
      ASSERT_EQ(length, at) << kernelName(kernel);
      std::vector<std::size_t> events;
      for (std::size_t from = 0;; ++from) {
        from = nextEvent(words.data(), from);
        if (from >= length) break;
        events.push_back(from);
      }
      events.push_back(length);
      EXPECT_EQ(events, expected) << kernelName(kernel) << " at " << at;
    }
  }
}

// A scanner scans with the kernel it is given, where the processor has
// it, and with the best the processor has otherwise, as the program's do.
// What the processor has is asked here of the compiler, apart from the
// scanner's own way of asking.
TEST(BlockScannerTest, ScansWithTheKernelItIsGiven) {
  EXPECT_TRUE(scanKernelAvailable(ScanKernel::Portable));
  const ScanKernel best = bestScanKernel();
  EXPECT_TRUE(scanKernelAvailable(best));
#if (defined(__x86_64__) || defined(_M_X64)) && \
    (defined(__GNUC__) || defined(__clang__))
  EXPECT_TRUE(scanKernelAvailable(ScanKernel::Sse2));
  if (scanKernelAvailable(ScanKernel::Avx2)) {
    EXPECT_TRUE(__builtin_cpu_supports("avx2"));
    EXPECT_EQ(best, ScanKernel::Avx2) << kernelName(best);
  } else {
    EXPECT_EQ(best, ScanKernel::Sse2) << kernelName(best);
  }
#endif
  EXPECT_EQ(BlockScanner(codeStarts()).kernel(), best);
  for (ScanKernel kernel :
       {ScanKernel::Portable, ScanKernel::Sse2, ScanKernel::Avx2}) {
    EXPECT_EQ(BlockScanner(codeStarts(), kernel).kernel(),
              scanKernelAvailable(kernel) ? kernel : best)
        << kernelName(kernel);
  }
}

// Each kernel by name, and skipped, by name, where the processor or the
// build lacks it: the test's output shows which ran.
class EachKernelTest : public testing::TestWithParam<ScanKernel> {
 protected:
  void SetUp() override {
    if (!scanKernelAvailable(GetParam())) {
      GTEST_SKIP() << "no " << kernelName(GetParam())
                   << " kernel on this processor or in this build";
    }
  }
};

// The kernel marks the events the portable kernel marks, on random bytes.
TEST_P(EachKernelTest, ScansAsThePortableKernel) {
  std::mt19937 rng(77);
  const char kBytes[] = {'\r', '\n', 'A', '#', 'x', '"', '\x1a', '0'};
  for (int round = 0; round < 200; ++round) {
    std::string text(1 + rng() % 300, ' ');
    for (char& c : text) c = kBytes[rng() % sizeof kBytes];
    text.resize(text.size() + kScanBlock, '\0');
    const std::size_t given = text.size() - kScanBlock;
    std::vector<std::uint64_t> events(BlockScanner::eventWords(given));
    std::vector<std::uint64_t> portable(events.size());
    std::size_t length = given, portableLength = given;
    const ScanCarry carry = BlockScanner(codeStarts(), GetParam())
                                .scan(text.data(), &length, {}, events.data());
    const ScanCarry portableCarry =
        BlockScanner(codeStarts(), ScanKernel::Portable)
            .scan(text.data(), &portableLength, {}, portable.data());
    ASSERT_EQ(length, portableLength);
    ASSERT_EQ(carry.lf, portableCarry.lf);
    ASSERT_EQ(carry.cr, portableCarry.cr);
    ASSERT_EQ(carry.droppedCr, portableCarry.droppedCr);
    for (std::size_t w = 0; w < BlockScanner::eventWords(length); ++w) {
      ASSERT_EQ(events[w], portable[w]) << "word " << w;
    }
  }
}

// The kernel counts the line ends the notes' numbers come from as
// std::count does:
// every LF, at every length and alignment, and past the 63 rounds that a
// count in bytes holds.
TEST_P(EachKernelTest, CountsTheLineEnds) {
  std::mt19937 rng(1237);
  std::string bytes(20000, '\0');
  for (char& c : bytes) {
    const unsigned r = rng() % 4;
    c = r == 0 ? '\n' : r == 1 ? '\r' : static_cast<char>(rng());
  }
  const std::string allLf(128 * 70, '\n');
  const ScanKernel kernel = GetParam();
  {
    for (std::size_t from = 0; from < 70; ++from) {
      for (std::size_t length :
           {std::size_t(0), std::size_t(1), std::size_t(15), std::size_t(16),
            std::size_t(63), std::size_t(64), std::size_t(65), std::size_t(127),
            std::size_t(128), std::size_t(129), std::size_t(8191),
            std::size_t(19000)}) {
        const char* p = bytes.data() + from;
        EXPECT_EQ(linesEndedBy(kernel, p, p + length),
                  static_cast<std::uint64_t>(std::count(p, p + length, '\n')))
            << kernelName(kernel) << " from " << from << " length " << length;
      }
    }
    EXPECT_EQ(linesEndedBy(kernel, allLf.data(), allLf.data() + allLf.size()),
              allLf.size())
        << kernelName(kernel);
  }
}

// The kernel sees the byte it looks out for among the bytes it scans, and
// not after the Ctrl-Z that ends them, nor a byte that only looks like it
// to the AVX2 kernel's first look.
TEST_P(EachKernelTest, SeesTheWatchedByte) {
  std::mt19937 rng(91);
  const char kBytes[] = {'\r',   '\n',   'A', '"', '?', ':', ';', '>',
                         '\x1b', '\x1a', 'x', 'x', 'x', 'x', 'x', 'x'};
  BlockScanner scanner(codeStarts(), GetParam());
  scanner.watchFor('?');
  for (int round = 0; round < 2000; ++round) {
    std::string text(1 + rng() % 200, 'x');
    for (int k = rng() % 4; k > 0; --k) {
      text[rng() % text.size()] = kBytes[rng() % sizeof kBytes];
    }
    const std::size_t given = text.size();
    text.resize(given + kScanBlock, '?');  // past the end: not scanned
    std::vector<std::uint64_t> events(BlockScanner::eventWords(given));
    std::size_t length = given;
    bool saw = false;
    scanner.scan(text.data(), &length, {}, events.data(), &saw);
    const bool there = std::find(text.begin(), text.begin() + length, '?') !=
                       text.begin() + length;
    ASSERT_EQ(saw, there) << round << " '" << text.substr(0, given) << "'";
  }
}

// A set of the bytes |lo| to |hi|, each pair a range.
ByteSet rangesSet(std::initializer_list<std::pair<int, int>> ranges) {
  ByteSet set;
  for (const auto& [lo, hi] : ranges) {
    for (int c = lo; c <= hi; ++c) set.add(static_cast<unsigned char>(c));
  }
  return set;
}

// While it looks out for a byte, the kernel marks the events, stops at the
// Ctrl-Z and sees the byte as the portable kernel does, on lines of codes
// with now and then a byte it looks out for, a Ctrl-Z or one of the bytes
// that share a nibble with them: for the program's set, whose nibble
// tables have room to mark both, for one that leaves no room, and for one
// that holds the watched byte.
TEST_P(EachKernelTest, WatchesAsThePortableKernel) {
  const ByteSet sets[] = {
      codeStarts(),
      rangesSet({{0x05, 0x15}, {0x25, 0x35}, {0x45, 0x55}, {0x65, 0x75}}),
      rangesSet({{'#', '#'}, {'0', '?'}, {'A', 'F'}}),
  };
  const char kRare[] = {'?',    '\x1a', '\x0f', '\x7f', '\x1f', '\x3a',
                        '\x2f', '\x5f', '\x6f', '\x0a', '\x1b', '\r'};
  const char kCommon[] = {'8', '0', 'A', ' ', '\r', '\n', '"', 'x', '#'};
  std::mt19937 rng(4021);
  for (const ByteSet& set : sets) {
    BlockScanner scanner(set, GetParam());
    BlockScanner portable(set, ScanKernel::Portable);
    scanner.watchFor('?');
    portable.watchFor('?');
    for (int round = 0; round < 600; ++round) {
      std::string text(1 + rng() % 700, ' ');
      for (char& c : text) c = kCommon[rng() % sizeof kCommon];
      for (int k = rng() % 3; k > 0; --k) {
        text[rng() % text.size()] = kRare[rng() % sizeof kRare];
      }
      const std::size_t given = text.size();
      text.resize(given + kScanBlock, '?');  // past the end: not scanned
      std::vector<std::uint64_t> events(BlockScanner::eventWords(given));
      std::vector<std::uint64_t> expected(events.size());
      std::size_t length = given, expectedLength = given;
      bool saw = false, expectedSaw = false;
      const ScanCarry carry =
          scanner.scan(text.data(), &length, {}, events.data(), &saw);
      const ScanCarry expectedCarry = portable.scan(
          text.data(), &expectedLength, {}, expected.data(), &expectedSaw);
      ASSERT_EQ(length, expectedLength) << round;
      ASSERT_EQ(saw, expectedSaw) << round;
      ASSERT_EQ(carry.lf, expectedCarry.lf) << round;
      ASSERT_EQ(carry.cr, expectedCarry.cr) << round;
      ASSERT_EQ(carry.droppedCr, expectedCarry.droppedCr) << round;
      for (std::size_t w = 0; w < BlockScanner::eventWords(length); ++w) {
        ASSERT_EQ(events[w], expected[w]) << round << " word " << w;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, EachKernelTest,
                         testing::Values(ScanKernel::Portable, ScanKernel::Sse2,
                                         ScanKernel::Avx2),
                         [](const testing::TestParamInfo<ScanKernel>& info) {
                           return std::string(kernelName(info.param));
                         });

TEST(LowestBitTest, EveryBit) {
  for (unsigned i = 0; i < 64; ++i) {
    EXPECT_EQ(lowestBit(std::uint64_t{1} << i), i);
    EXPECT_EQ(lowestBit(~std::uint64_t{0} << i), i);
  }
}

}  // namespace
}  // namespace merivane
