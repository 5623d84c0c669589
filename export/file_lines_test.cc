/*
 * Runs readLines and ReplaySource over sources in memory, and codeShaped over short texts. The
 * sizes of windows and chunks vary while the expected result stays the same, since where the bytes
 * happen to be split must not show in the lines or in the replayed text. A replay is tested in two
 * passes over one object: readAll to the end, replay(), then readAll again.
 */
#include "export/file_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textfile/memory_stream.h"

namespace merivane {
namespace {

class Heard final : public LineListener {
 public:
  // Number and text go into one string, so a single comparison checks both; an empty second line
  // shows as "2:".
  void line(std::uint64_t number, std::string_view text) override {
    lines.push_back(std::to_string(number) + ":" + std::string(text));
  }
  bool wantsMore() const override { return lines.size() < enough; }
  std::vector<std::string> lines;
  // The largest size_t, so that the listener wants every line unless a test sets a lower number.
  std::size_t enough = static_cast<std::size_t>(-1);
};

std::vector<std::string> linesOf(std::string_view text, std::size_t window) {
  StringSource source(text);
  std::vector<char> storage(TextLineReader::storageFor(window));
  TextLineReader reader(&source, storage.data(), storage.size());
  Heard heard;
  EXPECT_EQ(readLines(&reader, &heard), LinesStatus::Ok);
  return heard.lines;
}

TEST(FileLinesTest, WholeLinesInOrder) {
  // Longer than kMaxLineBytes: 4096 bytes are heard and 904 dropped. The "2:b" after it shows that
  // the dropped part does not count as a line.
  const std::string longLine(5000, 'x');
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\nb\n", {"1:a", "2:b"}},
      {"a\r\nb\r\n", {"1:a", "2:b"}},
      {"a\n\n\nb", {"1:a", "2:", "3:", "4:b"}},
      {"\xEF\xBB\xBF[a]\n", {"1:[a]"}},
      {"a\x1A"
       "b\n",
       {"1:a"}},
      {longLine + "\nb\n",
       {"1:" + longLine.substr(0, LineListener::kMaxLineBytes), "2:b"}},
  };
  for (const auto& c : cases) {
    for (std::size_t window :
         {std::size_t{1}, std::size_t{7}, std::size_t{64 * 1024}}) {
      EXPECT_EQ(linesOf(c.text, window), c.lines)
          << c.text.substr(0, 20) << " " << window;
    }
  }
}

TEST(FileLinesTest, StopsWhenTheListenerWantsNoMore) {
  StringSource source("a\nb\nc\n");
  std::vector<char> storage(TextLineReader::storageFor(4096));
  TextLineReader reader(&source, storage.data(), storage.size());
  Heard heard;
  // wantsMore() is asked after a line is stored, so it turns false with the second line, and "c"
  // is not heard.
  heard.enough = 2;
  EXPECT_EQ(readLines(&reader, &heard), LinesStatus::Ok);
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"1:a", "2:b"}));
}

// Returns the bytes given before the first empty or failed read, and leaves that read's status in
// |status|. |chunk| must be no more than the 64 bytes of the buffer.
std::string readAll(ByteSource* source, std::size_t chunk, IoStatus* status) {
  std::string bytes;
  char buffer[64];
  for (;;) {
    std::size_t length = 0;
    *status = source->read(buffer, chunk, &length);
    if (*status != IoStatus::Ok || length == 0) return bytes;
    bytes.append(buffer, length);
  }
}

TEST(FileLinesTest, AReplayGivesTheFirstBytesAgainThenTheRest) {
  const std::string text = "0123456789abcdefghij";
  // The text has 20 bytes: with 1 or 5 the storage fills first, with 20 both end together, and
  // with 30 the source ends first.
  for (std::size_t kept : {0ul, 1ul, 5ul, 20ul, 30ul}) {
    for (std::size_t chunk : {1ul, 3ul, 64ul}) {
      StringSource source(text, 4);
      std::vector<char> storage(kept + 1);
      ReplaySource replay(&source, storage.data(), kept);
      IoStatus status;
      // Before the replay, the end comes where the storage is full.
      EXPECT_EQ(readAll(&replay, chunk, &status),
                text.substr(0, std::min(kept, text.size())));
      EXPECT_EQ(status, IoStatus::Ok);
      replay.replay();
      EXPECT_EQ(readAll(&replay, chunk, &status), text) << kept << " " << chunk;
      EXPECT_EQ(status, IoStatus::Ok);
    }
  }
}

TEST(FileLinesTest, AReplayReportsTheSourcesError) {
  // A read across the point of the error fails whole.
  const struct {
    std::size_t errorAt;
    const char* before;  // the bytes given before it
  } cases[] = {{0, ""}, {3, ""}, {8, "012345"}};
  // With an error at 8, the first pass reads 4 bytes and then the 2 that still fit. The replay
  // gives those 6, and its next read, of 4 from byte 6, meets the error. With an error at 0 or 3
  // the first read fails, nothing is kept, and the replay reports the failure without asking the
  // source again.
  for (const auto& [errorAt, before] : cases) {
    StringSource source("0123456789");
    source.forceErrorAt(errorAt);
    std::vector<char> storage(6);
    ReplaySource replay(&source, storage.data(), storage.size());
    IoStatus status;
    readAll(&replay, 4, &status);
    replay.replay();
    const std::string again = readAll(&replay, 4, &status);
    EXPECT_EQ(status, IoStatus::Error) << errorAt;
    EXPECT_EQ(again, before) << errorAt;
  }
}

// Only the first eight bytes count: "800123456 0063" passes with nine digits, while "8001234 0063"
// fails at the blank in eighth place.
TEST(FileLinesTest, CodeShape) {
  const struct {
    const char* text;
    bool shaped;
  } cases[] = {
      {"80012345 0063", true},       {"8009c4a8 00ff", true},
      {"800123456 0063", true},      {"80012345", true},
      {"8001234 0063", false},       {"2 players", false},
      {"Codes for my games", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codeShaped(c.text), c.shaped) << c.text;
  }
}

}  // namespace
}  // namespace merivane
