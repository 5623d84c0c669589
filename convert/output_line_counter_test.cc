/*
 * Checks the line counts taken from a cheat file against tables of expected numbers. Each input is
 * first put through the real converter, so the counter reads the bytes the converter writes and
 * not a sample made by hand. The finished file is then fed to new counters in pieces of several
 * sizes, and the counts must not depend on where the pieces are cut.
 */
#include "convert/output_line_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/code_list_converter.h"
#include "textfile/memory_stream.h"

namespace merivane {
namespace {

// The cheat file the converter writes for |input|.
std::string cheatFile(std::string_view input) {
  StringSource source(input);
  StringSink sink;
  std::vector<char> readStorage(TextLineReader::storageFor(4096));
  std::vector<char> writeStorage(TextLineWriter::storageFor(4096));
  TextLineReader reader(&source, readStorage.data(), readStorage.size());
  TextLineWriter writer(&sink, writeStorage.data(), writeStorage.size());
  EXPECT_EQ(convertAll(&reader, &writer), ConvertStatus::Ok);
  // Closed before the sink is read, so that contents() is taken from a finished file and a failed
  // close shows up here.
  EXPECT_EQ(writer.close(), IoStatus::Ok);
  return sink.contents();
}

TEST(OutputLineCounterTest, CountsTheKindsOfLineInAnyPieces) {
  const std::string longText(100, 'x');
  // The counts are of the output, not the input. In "a worked game", seven input lines become
  // eleven: the header, the game, -a, two codes, --, -b, a code, --, ** and an empty line.
  struct Case {
    const char* name;
    std::string input;
    // games, cheats, codes, comments, cheats without code, lines
    LineCounts counts;
  } cases[] = {
      {"nothing but the header", "", {0, 0, 0, 0, 0, 1}},
      {"a worked game",
       "\"G\"\n\"a\"\n80012345 0063\n80012346 0001\n\"b\"\nD0 1\n.end\n",
       {1, 2, 3, 0, 0, 11}},
      {"two games and comments, the header not among them",
       "# top\n\"A\"\n# in\n\"c\"\n1\n.end\n\"B\"\n\"d\"\n2\n.end\n#\n",
       {2, 2, 2, 3, 0, 16}},
      {"descriptions with no codes",
       "\"G\"\n\"a\"\n\"b\"\n",
       {1, 2, 0, 0, 2, 4}},
      {"a cheat with no codes after codes, closed by --",
       "\"T\"\n\"a\"\n1\n\"d\"\n\"e\"\n2\n.end\n",
       {1, 3, 2, 0, 1, 12}},
      {"a description that is - after codes",
       "\"G\"\n\"c\"\n1\n\"-\"\n2\n.end\n",
       {1, 2, 2, 0, 0, 10}},
      {"a description that is - before codes",
       "\"G\"\n\"-\"\n\"--\"\n",
       {1, 2, 0, 0, 2, 4}},
      {"a description that is - in the game after one with codes",
       "\"A\"\n\"c\"\n1\n.end\n\"B\"\n\"-\"\n",
       {2, 2, 1, 0, 1, 9}},
      {"codes before any title", "1\n2\n\"G\"\n3\n", {0, 1, 3, 0, 0, 6}},
      {"a title that looks like a game line",
       "\"*S????????|x\"\n\"*S????????|y\"\n",
       {1, 1, 0, 0, 1, 3}},
      {"long lines",
       "\"" + longText + "\"\n\"" + longText + "\"\n1" + longText + "\n#" +
           longText + "\n",
       {1, 1, 1, 1, 0, 5}},
      {"the last line without a line end",
       "\"G\"\n\"c\"\n1",
       {1, 1, 1, 0, 0, 4}},
      {"an empty title, then codes and .end twice",
       "\"\"\n\"\"\n1\n.end\n.end\n",
       {1, 1, 1, 0, 0, 9}},
      {"a cheat with no code before .end",
       "\"G\"\n\"a\"\n.end\n",
       {1, 1, 0, 0, 1, 5}},
      {"a comment is no code of its cheat",
       "\"G\"\n\"a\"\n# note\n\"b\"\n1\n",
       {1, 2, 1, 1, 1, 6}},
  };
  for (const Case& c : cases) {
    const std::string file = cheatFile(c.input);
    for (std::size_t size : {1, 2, 3, 7, 11, 12, 1000}) {
      // New for each size: finish() leaves the counts and headerSeen_ as they are, so a reused
      // counter would add up the runs.
      OutputLineCounter counter;
      for (std::size_t at = 0; at < file.size(); at += size) {
        counter.see(file.data() + at, std::min(size, file.size() - at));
      }
      // Needed before counts() is read: a short last line without a line end, and a last cheat
      // without codes, are counted only here.
      counter.finish();
      const LineCounts& got = counter.counts();
      EXPECT_EQ(got.games, c.counts.games) << c.name << " pieces of " << size;
      EXPECT_EQ(got.cheats, c.counts.cheats) << c.name << " pieces of " << size;
      EXPECT_EQ(got.codes, c.counts.codes) << c.name << " pieces of " << size;
      EXPECT_EQ(got.comments, c.counts.comments)
          << c.name << " pieces of " << size;
      EXPECT_EQ(got.cheatsWithoutCode, c.counts.cheatsWithoutCode)
          << c.name << " pieces of " << size;
      EXPECT_EQ(got.lines, c.counts.lines) << c.name << " pieces of " << size;
    }
  }
}

}  // namespace
}  // namespace merivane
