/*
 * Pushes LF-terminated texts through the writer into an in-memory sink and compares the exact
 * bytes that come out. The conversion and failure tests repeat each case over a list of buffer
 * sizes, so the result may not depend on where the buffer fills. Contents are compared only after
 * close, since until then bytes may still sit in the buffer.
 */
#include "textfile/text_line_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textfile/memory_stream.h"

namespace merivane {
namespace {

// Buffer sizes every case is written through.
const std::size_t kCapacities[] = {1, 2, 3, 7, 15, 16, 17, 79, 80, 4096, 65536};

struct Writer {
  Writer(ByteSink* sink, std::size_t capacity)
      : storage(TextLineWriter::storageFor(capacity)),
        writer(sink, storage.data(), storage.size()) {}
  // Declared before the writer, because members are initialized in declaration order and the
  // writer is given this vector's pointer and size.
  std::vector<char> storage;
  TextLineWriter writer;
};

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(TextLineWriterTest, EveryLfBecomesCrLf) {
  struct Case {
    std::vector<std::string> texts;
    // An input CR is kept and the LF still gains its own, so "x\r\n" yields two CRs.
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
    for (std::size_t capacity : kCapacities) {
      StringSink sink;
      Writer w(&sink, capacity);
      for (const std::string& text : c.texts) w.writer.writeText(text);
      EXPECT_EQ(w.writer.close(), IoStatus::Ok);
      EXPECT_TRUE(sink.closed());
      EXPECT_EQ(sink.contents(), c.bytes) << "capacity " << capacity;
    }
  }
}

TEST(TextLineWriterTest, FixedTextsTakeTheirFileForm) {
  // Takes 5 of the 8 bytes: "--", CR, LF, "-". A text outgrowing the array would not compile as a
  // constexpr object.
  constexpr DosText<8> text("--\n", "-");
  EXPECT_EQ(text.bytes(), "--\r\n-");
  constexpr DosText<8> end("**\n\n");
  EXPECT_EQ(end.bytes(), "**\r\n\r\n");
}

TEST(TextLineWriterTest, FirstFailureIsKeptAndReported) {
  const std::string line = "80012345 0063\n";
  std::string all;
  for (int i = 0; i < 10; ++i) all += "80012345 0063\r\n";
  // A line is 15 bytes on output, so 14 stops between CR and LF, 15 after a whole line and 16 one
  // byte into the next. All ten lines take 150, more than any limit here.
  for (std::size_t limit : {0, 1, 14, 15, 16, 100}) {
    for (std::size_t capacity : kCapacities) {
      StringSink sink;
      sink.forceErrorAfter(limit);
      Writer w(&sink, capacity);
      // With the largest buffers all 150 bytes fit, so the failure first shows in close.
      for (int i = 0; i < 10; ++i) w.writer.writeText(line);
      EXPECT_EQ(w.writer.close(), IoStatus::Error) << limit << " " << capacity;
      EXPECT_TRUE(w.writer.failed());
      // The sink is closed all the same, and holds exactly the start of
      // the output that it could take.
      EXPECT_TRUE(sink.closed());
      EXPECT_EQ(sink.contents(), all.substr(0, limit))
          << limit << " " << capacity;
    }
  }
}

TEST(TextLineWriterTest, CloseFailureIsAWriteFailure) {
  StringSink sink;
  sink.forceCloseError();
  Writer w(&sink, 4096);
  w.writer.writeText("all in the buffer\n");
  EXPECT_FALSE(w.writer.failed());
  EXPECT_EQ(w.writer.close(), IoStatus::Error);
  EXPECT_EQ(sink.contents(), "all in the buffer\r\n");
  // A second close reports the same and does not close the sink again
  // (that would stop the test).
  EXPECT_EQ(w.writer.close(), IoStatus::Error);
}

TEST(TextLineWriterTest, StorageTooSmallFailsEveryWrite) {
  StringSink sink;
  // Just the slack for block copies, leaving a capacity of zero.
  std::vector<char> storage(TextLineWriter::storageFor(0));
  TextLineWriter writer(&sink, storage.data(), storage.size());
  writer.writeText("x\n");
  EXPECT_TRUE(writer.failed());
  EXPECT_EQ(writer.close(), IoStatus::Error);
  EXPECT_EQ(sink.contents(), "");
}

}  // namespace
}  // namespace merivane
