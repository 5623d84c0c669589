#include "textfile/text_line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "textfile/memory_stream.h"
#include "textfile/test_support.h"

namespace merivane {
namespace {

// Windows every case is read through: the smallest, around a scanner block
// and a piece, and large.
const std::size_t kWindows[] = {1,  2,  3,  7,  63,   64,
                                65, 79, 80, 81, 4096, 64 * 1024};
const std::size_t kChunks[] = {1, 2, 5, static_cast<std::size_t>(-1)};

// A reader over its own storage.
struct Reader {
  Reader(ByteSource* source, std::size_t window)
      : storage(TextLineReader::storageFor(window)),
        reader(source, storage.data(), storage.size()) {}
  std::vector<char> storage;
  TextLineReader reader;
};

using testing_support::codeStarts;
using testing_support::dos;
using testing_support::dosFileText;

// A piece as the tests write it: its bytes and the LF it carries, with a
// '+' before one that continues its line.
std::string describe(const LinePiece& piece) {
  return (piece.beginsLine() ? "" : "+") + std::string(piece.text()) +
         (piece.endsLine() ? "\n" : "");
}

std::vector<std::string> readAll(std::string_view input, std::size_t window,
                                 std::size_t chunk, ReadStatus* last) {
  StringSource source(input, chunk);
  Reader r(&source, window);
  EXPECT_EQ(r.reader.window(), window);
  std::vector<std::string> pieces;
  LinePiece piece;
  while ((*last = r.reader.readLine(&piece)) == ReadStatus::Piece) {
    EXPECT_FALSE(piece.isLineStretch());
    EXPECT_LE(piece.length() + piece.endsLine(), kMaxPieceLength);
    pieces.push_back(describe(piece));
  }
  return pieces;
}

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(TextLineReaderTest, PiecesAndByteRules) {
  const std::string x78 = repeat('x', 78), x79 = repeat('x', 79);
  struct Case {
    std::string input;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", {}},
      {"abc\r\n", {"abc\n"}},
      {"abc\n", {"abc\n"}},
      {"one\r\ntwo\nthree", {"one\n", "two\n", "three"}},
      {"\n\r\n", {"\n", "\n"}},
      // A CR is dropped and the byte after it kept, whatever it is.
      {"A\rB\n", {"AB\n"}},
      {"x\r\r\n", {"x\r\n"}},
      {"\r\r\r\r", {"\r\r"}},
      {"a\r", {"a"}},
      {"\r", {}},
      // Ctrl-Z ends the input; nothing after it is read.
      {"\x1a", {}},
      {"\x1a"
       "abc\n",
       {}},
      {"ab\x1a"
       "cd\n",
       {"ab"}},
      {"ab\r\x1a"
       "cd\n",
       {"ab"}},
      {"ab\n\x1a\n", {"ab\n"}},
      // NUL and high bytes are bytes like any other.
      {std::string("a\0b\n\0\n", 6),
       {std::string("a\0b\n", 4), std::string("\0\n", 2)}},
      {"\xff\xfe\x80\r\n", {"\xff\xfe\x80\n"}},
      // Piece boundaries; dropped CR bytes take no room.
      {x78 + "\r\n", {x78 + "\n"}},
      {x79 + "\r\n", {x79, "+\n"}},
      {x79 + "\n", {x79, "+\n"}},
      {x79 + "y\n", {x79, "+y\n"}},
      {"\r" + x78 + "\r" + "y\r\n", {x78 + "y", "+\n"}},
      {repeat('z', 200) + "\n",
       {repeat('z', 79), "+" + repeat('z', 79), "+" + repeat('z', 42) + "\n"}},
      {x79 + "\nnext\n", {x79, "+\n", "next\n"}},
      {repeat('q', 158), {repeat('q', 79), "+" + repeat('q', 79)}},
      // A byte-order mark is skipped as the first three bytes only.
      {"\xEF\xBB\xBF"
       "abc\n",
       {"abc\n"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\x1a"
       "abc",
       {}},
      {"\xEF\xBB"
       "x\n",
       {"\xEF\xBBx\n"}},
      {"\xEF\xBB", {"\xEF\xBB"}},
      {"\xEF\x1a\xBB\xBF", {"\xEF"}},
      {"\r\xEF\xBB\xBF\n", {"\xEF\xBB\xBF\n"}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF\n", {"\xEF\xBB\xBF\n"}},
      {"a\n\xEF\xBB\xBF\n", {"a\n", "\xEF\xBB\xBF\n"}},
  };
  for (const Case& c : cases) {
    for (std::size_t window : kWindows) {
      for (std::size_t chunk : kChunks) {
        ReadStatus last;
        EXPECT_EQ(readAll(c.input, window, chunk, &last), c.pieces)
            << "input '" << c.input << "' window " << window << " chunk "
            << chunk;
        EXPECT_EQ(last, ReadStatus::End);
      }
    }
  }
}

// Runs of whole lines come out as the file must hold them: written one
// after another with the pieces of one line, they give the input's text
// in DOS form, whatever the window, the reads and the line kinds.
TEST(TextLineReaderTest, RunsAreTheTextAsADosFileHoldsIt) {
  std::mt19937 random(8);
  const std::string parts[] = {"\r\n",
                               "\n",
                               "\r",
                               "8000 0001",
                               "#c",
                               "\"T\"",
                               ".end",
                               "x",
                               " 9",
                               "\x1a",
                               std::string(90, 'C'),
                               std::string(85, 'y')};
  const ByteSet starts = codeStarts();
  for (int round = 0; round < 400; ++round) {
    std::string input = round % 7 == 0 ? "\xEF\xBB\xBF" : "";
    for (int n = random() % 40; n > 0; --n) {
      input += parts[random() % (sizeof parts / sizeof parts[0])];
    }
    const std::size_t window = kWindows[random() % std::size(kWindows)];
    const std::size_t chunk = kChunks[random() % std::size(kChunks)];
    StringSource source(input, chunk);
    Reader r(&source, window);
    r.reader.copyWholeLinesStartingWith(starts);
    std::string written;
    bool atLineStart = true, runSeen = false;
    LinePiece piece;
    ReadStatus status;
    while ((status = r.reader.readLine(&piece)) == ReadStatus::Piece) {
      ASSERT_EQ(piece.beginsLine(), atLineStart) << round;
      if (piece.isLineStretch()) {
        runSeen = true;
        ASSERT_GT(piece.length(), 0u);
        std::string_view bytes = piece.text();
        // Every line that begins in a stretch begins with a byte copied whole.
        if (piece.beginsLine()) {
          EXPECT_TRUE(starts.has(bytes[0])) << round;
        }
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
          if (bytes[i] == '\n') {
            EXPECT_TRUE(starts.has(bytes[i + 1])) << round;
          }
        }
        written += bytes;
        atLineStart = piece.endsLine() || bytes.back() == '\n';
      } else {
        ASSERT_LE(piece.length() + piece.endsLine(), kMaxPieceLength);
        written += piece.text();
        atLineStart = piece.endsLine();
      }
      if (piece.endsLine()) written += "\r\n";
    }
    ASSERT_EQ(status, ReadStatus::End);
    ASSERT_EQ(written, dos(dosFileText(input)))
        << "round " << round << " window " << window << " chunk " << chunk;
    if (window >= 4096 && chunk > input.size() &&
        input.find("\r\n8000") < input.find('\x1a')) {
      EXPECT_TRUE(runSeen) << round << " '" << input << "'";
    }
  }
}

TEST(TextLineReaderTest, ReadErrorIsNotTheEnd) {
  const std::string input = "first\r\nsecond line\r\n80012345 0063\r\n";
  for (std::size_t at = 0; at <= input.size(); ++at) {
    for (std::size_t window : kWindows) {
      StringSource source(input);
      source.forceErrorAt(at);
      Reader r(&source, window);
      r.reader.copyWholeLinesStartingWith(codeStarts());
      LinePiece piece;
      std::size_t delivered = 0;
      ReadStatus status;
      while ((status = r.reader.readLine(&piece)) == ReadStatus::Piece) {
        delivered += piece.length() + piece.endsLine();
      }
      ASSERT_EQ(status, ReadStatus::Error)
          << "error at " << at << " window " << window;
      EXPECT_LE(delivered, at);
      // The error stays; it is never turned into an end, and the source is
      // not asked again (it would stop the test).
      EXPECT_EQ(r.reader.readLine(&piece), ReadStatus::Error);
    }
  }
}

// A caller that walks whole lines itself sees every window from its start,
// the first of the file among them, before a line of it is read; and the
// end or an error, once no window is left, from the next readLine.
TEST(TextLineReaderTest, EveryWindowIsShownFromItsStart) {
  const std::size_t kNoError = static_cast<std::size_t>(-1);
  struct Case {
    std::string input;
    std::size_t window;
    std::size_t errorAt;
    std::vector<std::string> windows;
    ReadStatus last;
  } cases[] = {
      {"\"G\"\r\n80012345 0063\r\n.end\r\n",
       64 * 1024,
       kNoError,
       {"\"G\"\r\n80012345 0063\r\n.end\r\n"},
       ReadStatus::End},
      {"\xEF\xBB\xBF\"G\"\n",
       64 * 1024,
       kNoError,
       {"\"G\"\n"},
       ReadStatus::End},
      {"\"G\"\nAB\n", 4, kNoError, {"\"G\"\n", "AB\n"}, ReadStatus::End},
      {"#1\n\x1a#2\n", 64 * 1024, kNoError, {"#1\n"}, ReadStatus::End},
      {"", 64 * 1024, kNoError, {}, ReadStatus::End},
      {"\x1a\"G\"\n", 64 * 1024, kNoError, {}, ReadStatus::End},
      {"\"G\"\n", 64 * 1024, 0, {}, ReadStatus::Error},
      {"\"G\"\nAB\n", 4, 4, {"\"G\"\n"}, ReadStatus::Error},
  };
  for (const Case& c : cases) {
    StringSource source(c.input);
    source.forceErrorAt(c.errorAt);
    Reader r(&source, c.window);
    r.reader.copyWholeLinesStartingWith(codeStarts());
    std::vector<std::string> shown;
    WindowView view;
    while (r.reader.viewWindow(&view)) {
      shown.emplace_back(view.bytes() + view.position(),
                         view.end() - view.position());
      // Each window of the cases ends with a line.
      r.reader.resumeAt(view.end(), ResumePoint::LineStart);
    }
    EXPECT_EQ(shown, c.windows) << c.input;
    LinePiece piece;
    EXPECT_EQ(r.reader.readLine(&piece), c.last) << c.input;
  }
}

TEST(TextLineReaderTest, StorageTooSmallFailsEveryRead) {
  StringSource source("80012345 0063\n");
  std::vector<char> storage(TextLineReader::storageFor(1) - 1);
  TextLineReader reader(&source, storage.data(), storage.size());
  LinePiece piece;
  EXPECT_EQ(reader.readLine(&piece), ReadStatus::Error);
  EXPECT_EQ(source.consumed(), 0u);
}

}  // namespace
}  // namespace merivane
