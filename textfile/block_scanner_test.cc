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
    // Room behind the part, filled with what would most mislead.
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
// place near the edge, with blocks before and behind it.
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
// in a block, and marks the bytes in front of it as if they were all.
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
TEST(BlockScannerTest, ScansWithTheKernelItIsGiven) {
  EXPECT_TRUE(scanKernelAvailable(ScanKernel::Portable));
#if defined(__x86_64__) || defined(_M_X64)
  EXPECT_TRUE(scanKernelAvailable(ScanKernel::Sse2));
#endif
  const ScanKernel best = bestScanKernel();
  EXPECT_TRUE(scanKernelAvailable(best));
  EXPECT_EQ(best, availableKernels().back()) << "the fastest there is";
  EXPECT_EQ(BlockScanner(codeStarts()).kernel(), best);
  for (ScanKernel kernel :
       {ScanKernel::Portable, ScanKernel::Sse2, ScanKernel::Avx2}) {
    EXPECT_EQ(BlockScanner(codeStarts(), kernel).kernel(),
              scanKernelAvailable(kernel) ? kernel : best)
        << kernelName(kernel);
  }
}

TEST(LowestBitTest, EveryBit) {
  for (unsigned i = 0; i < 64; ++i) {
    EXPECT_EQ(lowestBit(std::uint64_t{1} << i), i);
    EXPECT_EQ(lowestBit(~std::uint64_t{0} << i), i);
  }
}

}  // namespace
}  // namespace merivane
