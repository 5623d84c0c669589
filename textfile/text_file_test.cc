#include "textfile/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textfile/memory_io.h"

namespace merivane {
namespace {

// Read-ahead and write buffer sizes every case is run with: the smallest,
// around a piece, and the default.
const std::size_t kBufferSizes[] = {1,  2,  3,  7,    78,
                                    79, 80, 81, 4096, kDefaultBufferSize};

// A piece as the tests write it: its bytes and the LF it carries, with a
// '+' in front of one that continues its line.
std::string describe(const LinePiece& piece) {
  return (piece.beginsLine ? "" : "+") + std::string(piece.text()) +
         (piece.endsLine ? "\n" : "");
}

std::vector<std::string> readAll(std::string_view input, std::size_t bufferSize,
                                 std::size_t chunk, ReadStatus* last) {
  StringSource source(input, chunk);
  TextLineReader reader(&source, bufferSize);
  std::vector<std::string> pieces;
  LinePiece piece;
  while ((*last = reader.readLine(&piece)) == ReadStatus::kPiece) {
    EXPECT_LE(piece.length + piece.endsLine, kMaxPieceLength);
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
      // A CR is dropped and the byte behind it kept, whatever it is.
      {"A\rB\n", {"AB\n"}},
      {"x\r\r\n", {"x\r\n"}},
      {"\r\r\r\r", {"\r\r"}},
      {"a\r", {"a"}},
      {"\r", {}},
      // Ctrl-Z ends the input; nothing behind it is read.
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
  };
  for (const Case& c : cases) {
    for (std::size_t size : kBufferSizes) {
      for (std::size_t chunk :
           {std::size_t(1), std::size_t(5), std::size_t(-1)}) {
        ReadStatus last;
        EXPECT_EQ(readAll(c.input, size, chunk, &last), c.pieces)
            << "input '" << c.input << "' buffer " << size << " chunk "
            << chunk;
        EXPECT_EQ(last, ReadStatus::kEnd);
      }
    }
  }
}

TEST(TextLineReaderTest, ReadErrorIsNotTheEnd) {
  const std::string input = "first\r\nsecond line\r\nthird\r\n";
  for (std::size_t at = 0; at <= input.size(); ++at) {
    for (std::size_t size : kBufferSizes) {
      StringSource source(input);
      source.forceErrorAt(at);
      TextLineReader reader(&source, size);
      LinePiece piece;
      std::size_t delivered = 0;
      ReadStatus status;
      while ((status = reader.readLine(&piece)) == ReadStatus::kPiece) {
        delivered += piece.length + piece.endsLine;
      }
      ASSERT_EQ(status, ReadStatus::kError)
          << "error at " << at << " buffer " << size;
      EXPECT_LE(delivered, at);
      // The error stays; it is never turned into an end.
      EXPECT_EQ(reader.readLine(&piece), ReadStatus::kError);
    }
  }
}

TEST(TextLineWriterTest, EveryLfBecomesCrLf) {
  struct Case {
    std::vector<std::string> texts;
    std::string bytes;
  } cases[] = {
      {{"**\n\n"}, "\x2a\x2a\x0d\x0a\x0d\x0a"},
      {{"abc"}, "abc"},
      {{"\n"}, "\r\n"},
      {{"x\r\n"}, "x\r\r\n"},
      {{"ab", "", "c\nd", "\n"}, "abc\r\nd\r\n"},
      {{std::string("a\0\n", 3)}, std::string("a\0\r\n", 4)},
      {{repeat('w', 300) + "\n"}, repeat('w', 300) + "\r\n"},
  };
  for (const Case& c : cases) {
    for (std::size_t size : kBufferSizes) {
      StringSink sink;
      TextLineWriter writer(&sink, size);
      for (const std::string& text : c.texts) writer.writeText(text);
      EXPECT_EQ(writer.close(), IoStatus::kOk);
      EXPECT_TRUE(sink.closed());
      EXPECT_EQ(sink.contents(), c.bytes) << "buffer " << size;
    }
  }
}

TEST(TextLineWriterTest, FirstFailureIsKeptAndReported) {
  const std::string line = "80012345 0063\n";
  for (std::size_t limit : {0, 1, 14, 15, 16, 100}) {
    for (std::size_t size : kBufferSizes) {
      StringSink sink;
      sink.forceErrorAfter(limit);
      TextLineWriter writer(&sink, size);
      for (int i = 0; i < 10; ++i) writer.writeText(line);
      EXPECT_EQ(writer.close(), IoStatus::kError) << limit << " " << size;
      EXPECT_TRUE(writer.failed());
      // The sink is closed all the same, and held no more than it took.
      EXPECT_TRUE(sink.closed());
      EXPECT_LE(sink.contents().size(), limit);
    }
  }
}

TEST(TextLineWriterTest, CloseFailureIsAWriteFailure) {
  StringSink sink;
  sink.forceCloseError();
  TextLineWriter writer(&sink);
  writer.writeText("all in the buffer\n");
  EXPECT_FALSE(writer.failed());
  EXPECT_EQ(writer.close(), IoStatus::kError);
  EXPECT_EQ(sink.contents(), "all in the buffer\r\n");
  // A second close reports the same and does not close the sink again.
  EXPECT_EQ(writer.close(), IoStatus::kError);
}

}  // namespace
}  // namespace merivane
