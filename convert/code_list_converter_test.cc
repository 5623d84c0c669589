#include "convert/code_list_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "convert/test_random_code_list.h"
#include "convert/test_reference_model.h"
#include "textfile/memory_stream.h"
#include "textfile/test_support.h"

namespace merivane {
namespace {

constexpr std::size_t kLarge = 64 * 1024;

// A reader and a writer in memory, over storage of their own.
struct InMemory {
  InMemory(std::string_view input, std::size_t window, std::size_t capacity,
           std::size_t chunk = static_cast<std::size_t>(-1),
           ScanKernel kernel = bestScanKernel())
      : source(input, chunk),
        readStorage(TextLineReader::storageFor(window)),
        writeStorage(TextLineWriter::storageFor(capacity)),
        reader(&source, readStorage.data(), readStorage.size(), kernel),
        writer(&sink, writeStorage.data(), writeStorage.size()) {}
  StringSource source;
  StringSink sink;
  std::vector<char> readStorage, writeStorage;
  TextLineReader reader;
  TextLineWriter writer;
};

// Runs the whole conversion in memory, along |path|, with |kernel|.
std::string convert(std::string_view input, std::size_t readSize = kLarge,
                    std::size_t writeSize = kLarge,
                    LineObserver* observer = nullptr,
                    ConvertPath path = ConvertPath::Fast,
                    ScanKernel kernel = bestScanKernel()) {
  InMemory m(input, readSize, writeSize, static_cast<std::size_t>(-1), kernel);
  EXPECT_EQ(convertAll(&m.reader, &m.writer, observer, path),
            ConvertStatus::Ok);
  EXPECT_EQ(m.writer.close(), IoStatus::Ok);
  return m.sink.contents();
}

using testing_support::availableKernels;
using testing_support::dos;
using testing_support::kernelName;
using testing_support::randomCodeList;
using testing_support::referenceConvert;
using testing_support::referenceCounts;
using testing_support::referenceIgnored;

const std::string kHeader = std::string(FileHeader);

TEST(LineGrammarTest, FirstBytesDecide) {
  struct Case {
    std::string piece;
    LineKind kind;
  } cases[] = {
      {"# note\n", LineKind::CommentLine},
      {"\"Title\"\n", LineKind::QuotedLine},
      {"0\n", LineKind::CodeLine},
      {"9xyz", LineKind::CodeLine},
      {"A", LineKind::CodeLine},
      {"F0 anything\n", LineKind::CodeLine},
      {"G0000000 0000\n", LineKind::OtherLine},
      {"a0000000 0000\n", LineKind::OtherLine},
      {"f\n", LineKind::OtherLine},
      {".end\n", LineKind::EndLine},
      {".end", LineKind::EndLine},
      {".endgame\n", LineKind::EndLine},
      {".END\n", LineKind::OtherLine},
      {".en\n", LineKind::OtherLine},
      {".en", LineKind::OtherLine},
      {"\n", LineKind::OtherLine},
      {" 80012345 0063\n", LineKind::OtherLine},
      {"\t# tabbed\n", LineKind::OtherLine},
      {std::string("\0#\n", 3), LineKind::OtherLine},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kindOfLine(c.piece), c.kind) << c.piece;
  }
}

TEST(LineGrammarTest, FirstBytesTellWhyALineIsIgnored) {
  struct Case {
    std::string piece;
    IgnoredBecause why;
  } cases[] = {
      {"# note", IgnoredBecause::NotIgnored},
      {"\"Title\"", IgnoredBecause::NotIgnored},
      {"80012345 0063", IgnoredBecause::NotIgnored},
      {"END", IgnoredBecause::NotIgnored},
      {".end", IgnoredBecause::NotIgnored},
      {".endgame", IgnoredBecause::NotIgnored},
      {"", IgnoredBecause::Blank},
      {"   ", IgnoredBecause::Blank},
      {" \t", IgnoredBecause::Blank},
      {"d00a1b42 0001", IgnoredBecause::LowerCaseCode},
      {"a0000000", IgnoredBecause::LowerCaseCode},
      {"f", IgnoredBecause::LowerCaseCode},
      {"d00A1B42\t0001", IgnoredBecause::LowerCaseCode},
      {"d00a???? 0001", IgnoredBecause::LowerCaseCode},
      {"enable at the title screen", IgnoredBecause::NoKind},
      {"cheats", IgnoredBecause::NoKind},
      {"???????? 0001", IgnoredBecause::Placeholder},
      {"?", IgnoredBecause::Placeholder},
      {"  80012345 0063", IgnoredBecause::Indented},
      {"\t\"Title\"", IgnoredBecause::Indented},
      {" ????", IgnoredBecause::Indented},
      {".END", IgnoredBecause::EndNotLowerCase},
      {".End of the list", IgnoredBecause::EndNotLowerCase},
      {".eNd", IgnoredBecause::EndNotLowerCase},
      {".en", IgnoredBecause::NoKind},
      {".EN", IgnoredBecause::NoKind},
      {"G0000000 0000", IgnoredBecause::NoKind},
      {"$8001", IgnoredBecause::NoKind},
      {std::string("\0#", 2), IgnoredBecause::NoKind},
      {"\xEF\xBB\xBF\"T\"", IgnoredBecause::NoKind},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(whyIgnored(c.piece), c.why) << c.piece;
  }
}

TEST(CodeListConverterTest, Transitions) {
  struct Case {
    const char* name;
    std::string input;
    std::string output;  // after the header, LF for CR LF
  } cases[] = {
      {"empty input", "", ""},
      {"worked game",
       "\"Game\"\n\"Cheat one\"\n80012345 0063\n80012346 0001\n\"Cheat two\"\n"
       "D0012345 FFFF\n.end\n",
       "*S????????|Game\n-Cheat one\n80012345 0063\n80012346 0001\n--\n"
       "-Cheat two\nD0012345 FFFF\n--\n**\n\n"},
      {"two games", "\"A\"\n\"c\"\n1\n.end\n\"B\"\n\"d\"\n2\n.end\n",
       "*S????????|A\n-c\n1\n--\n**\n\n*S????????|B\n-d\n2\n--\n**\n\n"},
      {"descriptions without codes", "\"G\"\n\"one\"\n\"two\"\n",
       "*S????????|G\n-one\n-two\n"},
      {"descriptions after codes", "\"G\"\n\"c\"\n1\n\"d\"\n\"e\"\n",
       "*S????????|G\n-c\n1\n--\n-d\n--\n-e\n"},
      {"a title without .end is a description", "\"G\"\n\"c\"\n1\n\"H\"\n",
       "*S????????|G\n-c\n1\n--\n-H\n"},
      {"codes before any title", "80012345 0063\n\"G\"\n",
       "80012345 0063\n--\n-G\n"},
      {".end after a title only", "\"G\"\n.end\n", "*S????????|G\n**\n\n"},
      {".end twice", "\"G\"\n\"c\"\n1\n.end\n.end\n",
       "*S????????|G\n-c\n1\n--\n**\n\n**\n\n"},
      {".end with a remark", "\"G\"\n.endgame here\n", "*S????????|G\n**\n\n"},
      {"empty quotes", "\"\"\n\"\"\n", "*S????????|\n-\n"},
      {"remark after the closing quote", "\"G\" (USA)\n\"c\"  x \"y\"\n",
       "*S????????|G\n-c\n"},
      {"no closing quote", "\"G\n\"c\n", "*S????????|G\n-c\n"},
      {"no closing quote and no line end", "\"G\"\n\"c", "*S????????|G\n-c"},
      {"unclosed quote continues the next output line", "\"G", "*S????????|G"},
      {"ignored lines change nothing",
       "\"G\"\n.END\na0000000 0000\n 80012345 0063\n\n\"c\"\n1\n",
       "*S????????|G\n-c\n1\n"},
      {"comments pass through in place",
       "# top\n\"G\"\n# in game\n\"c\"\n1\n#x\n.end\n",
       "# top\n*S????????|G\n# in game\n-c\n1\n#x\n--\n**\n\n"},
      {"input ends inside a cheat", "\"G\"\n\"c\"\n1\n",
       "*S????????|G\n-c\n1\n"},
      {"code lines are copied whatever follows", "9 \"quoted\" # x\n",
       "9 \"quoted\" # x\n"},
      {"NUL is an ordinary byte", std::string("\"G\0x\"\n1\0 2\n", 11),
       std::string("*S????????|G\0x\n1\0 2\n", 20)},
      {"CR bytes", "\"G\"\r\n\"c\"\r\n1\r\r\n.end\r\n",
       "*S????????|G\n-c\n1\r\n--\n**\n\n"},
      // A byte-order mark at the very start is not text; anywhere else it
      // is, and makes its line an ignored one.
      {"byte-order mark", "\xEF\xBB\xBF\"T\"\n\"A\"\n80012345 0063\n.end\n",
       "*S????????|T\n-A\n80012345 0063\n--\n**\n\n"},
      {"only a byte-order mark", "\xEF\xBB\xBF", ""},
      {"byte-order mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF\"T\"\n\"A\"\n",
       "*S????????|A\n"},
      {"part of a byte-order mark", "\xEF\xBB\"T\"\n\"A\"\n", "*S????????|A\n"},
      {"byte-order mark after a CR", "\r\xEF\xBB\xBF\"T\"\n\"A\"\n",
       "*S????????|A\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert(c.input), dos(kHeader + c.output)) << c.name;
  }
}

TEST(CodeListConverterTest, LongLinesKeepTheirPieces) {
  const std::string code = "80012345 0063 " + std::string(150, '0');
  const std::string comment =
      "# " + std::string(100, 'a') + " " + std::string(100, 'z');
  const std::string title = std::string(90, 't');
  const std::string desc = std::string(100, 'd');
  const std::string x79 = std::string(79, 'x');
  struct Case {
    const char* name;
    std::string input;
    std::string output;
  } cases[] = {
      {"long code line", code + "\n", code + "\n"},
      {"long comment", comment + "\n", comment + "\n"},
      {"long title and description",
       "\"" + title + "\"\n\"" + desc + "\" remark\n1\n",
       "*S????????|" + title + "\n-" + desc + "\n1\n"},
      {"closing quote in a later piece",
       "\"" + desc + "\"" + std::string(100, 'r') + "\n",
       "*S????????|" + desc + "\n"},
      {"long quote never closed", "\"" + desc + "\n1\n",
       "*S????????|" + desc + "\n1\n"},
      {"ignored long line", "a" + desc + "\n1\n", "1\n"},
      {"long .end line", ".end" + desc + "\n\"G\"\n", "**\n\n*S????????|G\n"},
      {"79 and its line end", "1" + x79 + "\n\"G\"\n",
       "1" + x79 + "\n--\n-G\n"},
      {"quote at the piece boundary", "\"" + std::string(78, 'q') + "\"\n",
       "*S????????|" + std::string(78, 'q') + "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert(c.input), dos(kHeader + c.output)) << c.name;
  }
}

// Every kernel of the scanner, every window and buffer size, and reads of
// any size give what the reference model gives.
TEST(CodeListConverterTest, AgreesWithTheReferenceModelOnRandomLists) {
  std::mt19937 rng(20261222);
  const std::size_t sizes[] = {1, 2, 3, 63, 64, 65, 79, 80, 81, 4096, kLarge};
  const std::size_t chunks[] = {1, 7, 4096, static_cast<std::size_t>(-1)};
  for (ScanKernel kernel : availableKernels()) {
    for (int i = 0; i < 3000; ++i) {
      std::string input = randomCodeList(rng);
      if (i % 10 == 0) input.insert(0, "\xEF\xBB\xBF");
      std::string expected = referenceConvert(input);
      std::size_t readSize = sizes[rng() % std::size(sizes)];
      std::size_t writeSize = sizes[rng() % std::size(sizes)];
      std::size_t chunk = chunks[rng() % std::size(chunks)];
      InMemory m(input, readSize, writeSize, chunk, kernel);
      ASSERT_EQ(convertAll(&m.reader, &m.writer), ConvertStatus::Ok);
      ASSERT_EQ(m.writer.close(), IoStatus::Ok);
      ASSERT_EQ(m.sink.contents(), expected)
          << kernelName(kernel) << " case " << i << " read " << readSize
          << " write " << writeSize << " chunk " << chunk << " input '" << input
          << "'";
    }
  }
}

// A code list as they come: games of many cheats of a few codes each, with
// line ends of |ends|, "\r\n" or "\n", or both by turns where it is empty.
std::string realisticCodeList(std::mt19937& rng, const std::string& ends) {
  static const char* const kWords[] = {"Infinite", "Health", "Max",  "Lives",
                                       "Unlock",   "All",    "Ammo", "Moon"};
  bool crlf = false;
  const auto end = [&] {
    crlf = !crlf;
    return !ends.empty() ? ends : crlf ? std::string("\r\n") : "\n";
  };
  std::string out;
  for (int game = 0; game < 12; ++game) {
    out += "\"Game " + std::to_string(game) + "\"" + end();
    if (game % 3 == 0) out += "# codes for the PAL release" + end();
    if (game % 2 == 0) {
      // A code for every cheat, after a comment; where the line ends are
      // mixed, the comment's is an LF and the code's a CR LF.
      const bool mixed = ends.empty();
      out += "# master code" + (mixed ? std::string("\n") : end());
      out += "D0012345 FFFF" + (mixed ? std::string("\r\n") : end());
    }
    for (int cheat = 1 + rng() % 40; cheat > 0; --cheat) {
      out += '"';
      for (int word = rng() % 7; word >= 0; --word) {
        out += kWords[rng() % std::size(kWords)];
        if (word > 0) out += ' ';
      }
      out += '"' + end();
      for (int code = 1 + rng() % 6; code > 0; --code) {
        out += "8001" + std::to_string(1000 + rng() % 9000) + " 0063" + end();
      }
    }
    out += ".end" + end();
  }
  return out;
}

// Realistic lists take the fast path through the window, which writes
// straight into the writer's buffer: with either line end or both, and at
// every place they come near the buffer's end, what they write is the
// conversion, and nothing lands past the buffer.
TEST(CodeListConverterTest, AgreesOnRealisticLists) {
  std::mt19937 rng(1223);
  for (const std::string ends : {"\r\n", "\n", ""}) {
    const std::string input = realisticCodeList(rng, ends);
    const std::string expected = referenceConvert(input);
    for (ScanKernel kernel : availableKernels()) {
      for (std::size_t capacity = 90; capacity < 700; capacity += 7) {
        InMemory m(input, kLarge, capacity, static_cast<std::size_t>(-1),
                   kernel);
        ASSERT_EQ(convertAll(&m.reader, &m.writer), ConvertStatus::Ok);
        ASSERT_EQ(m.writer.close(), IoStatus::Ok);
        ASSERT_EQ(m.sink.contents(), expected)
            << "capacity " << capacity << " " << kernelName(kernel);
      }
    }
  }
}

// Collects what the converter reports, as "number:first piece".
class IgnoredLines : public LineObserver {
 public:
  void ignoredLine(std::uint64_t number, std::string_view text,
                   IgnoredBecause why) override {
    lines.push_back(std::to_string(number) + ":" + std::string(text));
    // The reason is the reference model's for the text reported.
    EXPECT_EQ(why, testing_support::referenceWhyIgnored(text)) << lines.back();
    EXPECT_NE(why, IgnoredBecause::NotIgnored) << lines.back();
    EXPECT_NE(why, IgnoredBecause::Blank) << lines.back();
  }
  void cheatWithoutCode(std::uint64_t number) override {
    cheats.push_back(number);
  }
  std::vector<std::string> lines;
  std::vector<std::uint64_t> cheats;  // their descriptions' lines
};

// How many cheats the list |input| holds with no code line, by the
// reference model.
std::uint64_t cheatsWithoutCodeIn(const std::string& input) {
  return referenceCounts(input).cheatsWithoutCode;
}

// Each path through the converter reads the grammar from one place.  Every
// first byte, in each state, with each kernel, goes through both paths,
// which must write what the reference model writes, and report the lines
// it ignores: as a line of its own,
// and in every block of a quoted line the fast path looks at, the first and
// the second, at their edges and beyond them, and beyond a piece.  The
// lines after it show the state it left.
TEST(CodeListConverterTest, EveryFirstByteInEveryStateOnEveryPath) {
  // The line under test is the first of the file, or follows these, which
  // leave each state as its own.
  const std::string before[] = {"", "#c\n", "\"T\"\n", "\"T\"\n1\n"};
  const std::string after = "\"d\"\n2\n.end\n\"N\"\n";
  // Quoted lines with the byte under test |at| bytes after the opening
  // quote: byte |at| of the first block the fast path looks at.
  const auto quoted = [](std::size_t at, const std::string& c,
                         std::size_t after, const char* rest) {
    return "\"" + std::string(at, 'q') + c + std::string(after, 'q') + rest;
  };
  const std::vector<ScanKernel> kernels = availableKernels();
  for (int b = 0; b < 256; ++b) {
    const std::string c(1, static_cast<char>(b));
    const std::string lines[] = {
        c + "bc",
        quoted(1, c, 1, "\" r"),    // the first block
        quoted(20, c, 20, "\" r"),  // the first block, the line in two
        quoted(31, c, 1, "\" r"),   // the last byte of the first block
        quoted(32, c, 1, "\" r"),   // the first byte of the second block
        quoted(45, c, 10, "\""),    // inside the second block
        quoted(62, c, 0, ""),       // the last byte before the line end
        quoted(66, c, 5, "\" r"),   // beyond the second block, in a piece
        quoted(50, c, 50, "\" r"),  // the second block, the line past a piece
        quoted(90, c, 10, "\" r"),  // the second piece
    };
    for (const std::string& start : before) {
      for (const std::string& line : lines) {
        for (const char* end : {"\n", "\r\n"}) {
          std::string input;
          for (char x : start + line + "\n" + after) {
            input += x == '\n' ? std::string(end) : std::string(1, x);
          }
          const std::string expected = referenceConvert(input);
          for (ScanKernel kernel : kernels) {
            const std::string fast =
                convert(input, 4096, 4096, nullptr, ConvertPath::Fast, kernel);
            const std::string pieces = convert(input, 4096, 4096, nullptr,
                                               ConvertPath::Pieces, kernel);
            ASSERT_EQ(fast, pieces)
                << "the two paths differ, byte " << b << " input '" << input
                << "' " << kernelName(kernel);
            ASSERT_EQ(fast, expected) << "byte " << b << " input '" << input
                                      << "' " << kernelName(kernel);
          }
          // Both report the lines the reference model ignores, and
          // the same cheats with no code line, as many as the cheat file
          // holds.
          const std::vector<std::string> ignored = referenceIgnored(input);
          std::vector<std::uint64_t> cheats[2];
          for (ConvertPath path : {ConvertPath::Fast, ConvertPath::Pieces}) {
            IgnoredLines observer;
            convert(input, 4096, 4096, &observer, path);
            ASSERT_EQ(observer.lines, ignored)
                << "byte " << b << " input '" << input << "' path "
                << static_cast<int>(path);
            cheats[static_cast<int>(path)] = observer.cheats;
          }
          ASSERT_EQ(cheats[0], cheats[1])
              << "byte " << b << " input '" << input << "'";
          ASSERT_EQ(cheats[0].size(), cheatsWithoutCodeIn(input))
              << "byte " << b << " input '" << input << "'";
        }
      }
    }
  }
}

// The lines |path| reports, through a window of |window| bytes, and
// whether the output is what it is without an observer.
std::vector<std::string> ignoredBy(ConvertPath path, std::string_view input,
                                   std::size_t window, std::size_t capacity,
                                   bool* sameOutput) {
  IgnoredLines observer;
  const std::string output = convert(input, window, capacity, &observer, path);
  *sameOutput = output == convert(input, window, capacity, nullptr, path);
  return observer.lines;
}

// Both paths report the same lines, by the same numbers, with an observer as
// without it: the fast path counts lines only for an observer.
TEST(CodeListConverterTest, ReportsTheIgnoredLines) {
  const std::string x90 = std::string(90, 'x');
  const std::string x79 = std::string(79, 'x');
  const std::string title = "\"" + std::string(70, 't') + "\"";
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> ignored;
  } cases[] = {
      {"placeholders, indented codes, blank lines",
       "\"G\"\r\n\"c\"\r\n8001 ????\r\n???? 0001\r\n  80012345 0063\r\n"
       "\r\n\t \r\n.end\r\n",
       {"4:???? 0001", "5:  80012345 0063"}},
      {"LF line ends, and lines in runs counted",
       "1\n2\n#c\n3\n$8001\nOC04\n",
       {"5:$8001", "6:OC04"}},
      {"a long line is one line",
       x90 + "\n\"G\"\nz\n",
       {"1:" + std::string(79, 'x'), "3:z"}},
      {"lowercase and upper-case .END",
       "a001\n.END\n.end\n",
       {"1:a001", "2:.END"}},
      {"the last line without a line end", "1\r\n2\r\nlast", {"3:last"}},
      // Nothing is kept of a first piece to judge the next by.
      {"a first piece of tabs alone",
       std::string(80, '\t') + "x\r\nz\r\n",
       {"2:z"}},
      {"nothing ignored", "\"G\"\n\"c\"\n1\n.end\n# x\n", {}},
      {"empty lines before ignored ones", "\n\nx\r\n\r\n\ny\n", {"3:x", "6:y"}},
      {"ignored lines after quoted lines and codes, CR LF",
       "\"G\"\r\n\"c\"\r\n80012345 0063\r\n80012346 0001\r\nd0012345 0001\r\n"
       "\"e\"\r\n8001 1\r\n.END\r\n\"f\"\r\n2\r\n",
       {"5:d0012345 0001", "8:.END"}},
      {"ignored lines after quoted lines and codes, LF",
       "\"G\"\n\"c\"\n80012345 0063\n80012346 0001\nd0012345 0001\n"
       "\"e\"\n8001 1\r\n# x\n?\n\"f\"\n2\n",
       {"5:d0012345 0001", "9:?"}},
      {"lines about the piece length",
       "z" + std::string(78, 'y') + "\r\n" + "z" + x79 + "\r\n" + "z" + x79 +
           "\n" + "z" + x90 + "\n" + title + "\r\n" + title + "\n" + "q\n",
       {"1:z" + std::string(78, 'y'), "2:z" + std::string(78, 'x'),
        "3:z" + std::string(78, 'x'), "4:z" + std::string(78, 'x'), "7:q"}},
      {"lone CRs and CR CR LF",
       "1\r\nq\rr\r\ns\r\r\nt\r\n\"u\rv\"\r\nw\r\n",
       {"2:qr", "3:s\r", "4:t", "6:w"}},
      {"an ignored first line after a byte-order mark",
       "\xEF\xBB\xBFx\r\n1\r\n",
       {"1:x"}},
      {"a Ctrl-Z ends the lines reported", "x\r\n1\r\n\x1ay\r\n", {"1:x"}},
  };
  for (const Case& c : cases) {
    for (std::size_t window :
         {std::size_t(1), std::size_t(80), std::size_t(4096), kLarge}) {
      for (std::size_t capacity : {std::size_t(100), kLarge}) {
        bool sameByWindow = false, sameByPieces = false;
        const auto byWindow = ignoredBy(ConvertPath::Fast, c.input, window,
                                        capacity, &sameByWindow);
        const auto byPieces = ignoredBy(ConvertPath::Pieces, c.input, window,
                                        capacity, &sameByPieces);
        EXPECT_EQ(byWindow, c.ignored)
            << c.name << ": the fast path, window " << window;
        EXPECT_EQ(byPieces, c.ignored)
            << c.name << ": the piece path, window " << window;
        // Reporting changes nothing of the output.
        EXPECT_TRUE(sameByWindow && sameByPieces) << c.name;
      }
    }
  }
}

// Both paths report the same cheats with no code line, by their
// descriptions' lines, whatever the window and the buffer, with an
// observer as without.
TEST(CodeListConverterTest, ReportsTheCheatsWithNoCodeLine) {
  const std::string title = "\"" + std::string(70, 't') + "\"";
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::uint64_t> cheats;
  } cases[] = {
      {"none", "\"G\"\r\n\"c\"\r\n1\r\n\"d\"\r\n# x\r\n2\r\n.end\r\n", {}},
      {"before the next description, after codes, and at .end, CR LF",
       "\"G\"\r\n\"a\"\r\n\"b\"\r\n1\r\n\"c\"\r\n# x\r\nz\r\n.end\r\n",
       {2, 5}},
      {"the same, LF", "\"G\"\n\"a\"\n\"b\"\n1\n\"c\"\n# x\nz\n.end\n", {2, 5}},
      {"at the end of the list, with no line end", "\"G\"\n1\n\"a\"", {3}},
      {"a title is no cheat", "\"G\"\n.end\n\"H\"\n\"a\"\n\n", {4}},
      {"a code after ignored lines", "\"G\"\n\"a\"\nx\n  1\n1\n\"b\"\n", {6}},
      {"long descriptions and lone CRs",
       "\"G\"\r\n" + title + "\r\n" + title +
           "\r\n1\r\n\"u\rv\"\r\n\"w\"\r\n2\r\n",
       {2, 5}},
      {"a code line in lower case is none",
       "\"G\"\r\n\"a\"\r\nd0012345 0001\r\n\"b\"\r\n1\r\n",
       {2}},
  };
  for (const Case& c : cases) {
    for (std::size_t window : {std::size_t(1), std::size_t(7), std::size_t(80),
                               std::size_t(4096), kLarge}) {
      for (std::size_t capacity : {std::size_t(100), kLarge}) {
        for (ConvertPath path : {ConvertPath::Fast, ConvertPath::Pieces}) {
          IgnoredLines observer;
          const std::string file =
              convert(c.input, window, capacity, &observer, path);
          EXPECT_EQ(observer.cheats, c.cheats)
              << c.name << ", window " << window << ", path "
              << static_cast<int>(path);
          EXPECT_EQ(file, convert(c.input, window, capacity, nullptr, path))
              << c.name;
          EXPECT_EQ(cheatsWithoutCodeIn(c.input), c.cheats.size()) << c.name;
        }
      }
    }
  }
}

// The walk through the window tells of the lines it drops itself, where
// The walk through the window reports the lines it drops itself, where
// it decides them, and counts the lines it passes.
TEST(CodeListConverterTest, TheWindowWalkReportsTheLinesItDrops) {
  const std::string input =
      "\"G\"\r\n\"c\"\r\n80012345 0063\r\n  80012346 0001\r\n\"d\"\r\n"
      "d0012345 0001\r\n1\r\n.END\r\n";
  InMemory m(input, kLarge, kLarge);
  m.reader.copyWholeLinesStartingWith(wholeLineStarts());
  IgnoredLines observer;
  CodeListConverter converter(&m.writer, &observer);
  LinePiece piece;
  ASSERT_EQ(m.reader.readLine(&piece), ReadStatus::Piece);
  converter.convertLine(piece);
  // The rest lies whole in the window.
  converter.convertWindow(&m.reader);
  EXPECT_EQ(observer.lines,
            (std::vector<std::string>{"4:  80012346 0001", "6:d0012345 0001",
                                      "8:.END"}));
  EXPECT_EQ(m.reader.readLine(&piece), ReadStatus::End);
}

// On random lists, and on realistic ones with lines to ignore among their
// codes, both paths report what the reference model reports.
TEST(CodeListConverterTest, ReportsTheIgnoredLinesOnRandomLists) {
  std::mt19937 rng(1219);
  const std::size_t sizes[] = {1, 3, 64, 79, 80, 81, 4096, kLarge};
  for (int i = 0; i < 2000; ++i) {
    const std::string input = randomCodeList(rng);
    const auto expected = referenceIgnored(input);
    const std::size_t window = sizes[rng() % std::size(sizes)];
    const std::size_t capacity = sizes[rng() % std::size(sizes)];
    bool same = false;
    ASSERT_EQ(ignoredBy(ConvertPath::Fast, input, window, capacity, &same),
              expected)
        << "the fast path, case " << i << " window " << window << " input '"
        << input << "'";
    ASSERT_TRUE(same);
    ASSERT_EQ(ignoredBy(ConvertPath::Pieces, input, window, capacity, &same),
              expected)
        << "the piece path, case " << i << " window " << window << " input '"
        << input << "'";
  }
  for (const std::string ends : {"\r\n", "\n", ""}) {
    std::string input = realisticCodeList(rng, ends);
    // Every so many lines, one that is ignored.
    const char* const kIgnored[] = {"d0012345 0001", "???????? 0001",
                                    "  80012345 0063", ".END", "Infinite"};
    std::size_t line = 0;
    for (std::size_t at = 0; (at = input.find('\n', at)) != std::string::npos;
         ++at) {
      if (++line % 7 == 0) {
        const std::string text = std::string(kIgnored[line % 5]) + "\r\n";
        input.insert(at + 1, text);
        at += text.size();
      }
    }
    const auto expected = referenceIgnored(input);
    ASSERT_GT(expected.size(), 100u);
    for (std::size_t window : {std::size_t(80), std::size_t(4096), kLarge}) {
      bool same = false;
      ASSERT_EQ(ignoredBy(ConvertPath::Fast, input, window, kLarge, &same),
                expected)
          << "window " << window;
      ASSERT_TRUE(same);
      ASSERT_EQ(ignoredBy(ConvertPath::Pieces, input, window, kLarge, &same),
                expected)
          << "window " << window;
    }
  }
}

TEST(CodeListConverterTest, StopsAtTheFirstFailure) {
  const std::string input = "\"G\"\n\"c\"\n80012345 0063\n.end\n";
  {
    InMemory m(input, 4, kLarge);
    m.source.forceErrorAt(10);
    EXPECT_EQ(convertAll(&m.reader, &m.writer), ConvertStatus::ReadError);
    // Nothing is read after the failure.
    EXPECT_EQ(m.source.consumed(), 8u);
  }
  {
    InMemory m(input, kLarge, 16);
    m.sink.forceErrorAfter(20);
    EXPECT_EQ(convertAll(&m.reader, &m.writer), ConvertStatus::WriteError);
    EXPECT_EQ(m.sink.contents(), referenceConvert(input).substr(0, 20));
  }
}

}  // namespace
}  // namespace merivane
