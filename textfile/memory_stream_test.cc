/*
 * Checks the bytes the in-memory source and sink pass on, and that misuse aborts. readAll() drains
 * a source up to the first empty read or error, and its last status tells the two apart. The death
 * tests match part of the message on stderr.
 */
#include "textfile/memory_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace merivane {
namespace {

// |capacity| may be at most 64, the size of the local buffer that the read fills.
std::string readAll(StringSource* source, std::size_t capacity,
                    IoStatus* last) {
  std::string bytes;
  char buffer[64];
  for (;;) {
    std::size_t n = 0;
    *last = source->read(buffer, capacity, &n);
    if (*last != IoStatus::Ok || n == 0) return bytes;
    EXPECT_LE(n, capacity);
    bytes.append(buffer, n);
  }
}

TEST(StringSourceTest, HandsOutItsBytesInChunks) {
  // With chunk 100 the capacity of 5 is the bound, giving reads of 5, 2 and then 0 bytes.
  for (std::size_t chunk : {1, 2, 3, 100}) {
    StringSource source("abcdefg", chunk);
    IoStatus last;
    EXPECT_EQ(readAll(&source, 5, &last), "abcdefg");
    EXPECT_EQ(last, IoStatus::Ok);
    EXPECT_EQ(source.consumed(), 7u);
  }
}

TEST(StringSourceTest, ForcedErrorReplacesTheReadOfItsByte) {
  struct Case {
    std::size_t at;
    std::string before;
  } cases[] = {{0, ""}, {1, "a"}, {3, "abc"}, {6, "abcdef"}, {7, "abcdefg"}};
  for (const Case& c : cases) {
    // One byte a read lets everything in front of the failing byte arrive; with a chunk of 5, an
    // error at 3 would fail the first read and deliver nothing.
    StringSource source("abcdefg", 1);
    source.forceErrorAt(c.at);
    IoStatus last;
    EXPECT_EQ(readAll(&source, 5, &last), c.before) << c.at;
    EXPECT_EQ(last, IoStatus::Error) << c.at;
  }
}

TEST(StringSourceDeathTest, ReadingOnAfterTheEndStopsTheProgram) {
  StringSource source("ab");
  IoStatus last;
  readAll(&source, 5, &last);
  char buffer[4];
  std::size_t n;
  EXPECT_DEATH(source.read(buffer, sizeof buffer, &n), "after the end");
}

TEST(StringSourceDeathTest, ReadingOnAfterAnErrorStopsTheProgram) {
  StringSource source("ab");
  source.forceErrorAt(0);
  char buffer[4];
  std::size_t n;
  EXPECT_EQ(source.read(buffer, sizeof buffer, &n), IoStatus::Error);
  EXPECT_DEATH(source.read(buffer, sizeof buffer, &n), "an error");
}

TEST(StringSinkTest, TakesBytesUpToItsLimit) {
  StringSink sink;
  sink.forceErrorAfter(5);
  EXPECT_EQ(sink.write("abc", 3), IoStatus::Ok);
  EXPECT_EQ(sink.write("defg", 4), IoStatus::Error);
  EXPECT_EQ(sink.contents(), "abcde");
  // A failed write leaves the sink open, and its error does not carry over to the close.
  EXPECT_EQ(sink.close(), IoStatus::Ok);
  EXPECT_TRUE(sink.closed());
}

TEST(StringSinkDeathTest, WritingAfterCloseStopsTheProgram) {
  StringSink sink;
  EXPECT_EQ(sink.close(), IoStatus::Ok);
  EXPECT_DEATH(sink.write("a", 1), "after close");
  EXPECT_DEATH(sink.close(), "closed twice");
}

}  // namespace
}  // namespace merivane
