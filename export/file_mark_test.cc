/*
 * Builds files with madeByLine, marks them with markedFile and reads them again with readFileMark.
 * The tests cover the exact text of the mark, changes to the bytes after it, and first lines that
 * come close to a mark but must not be taken for one.
 */
#include "export/file_mark.h"

#include <gtest/gtest.h>

#include <string>

#include "export/cheat_export.h"

namespace merivane {
namespace {

const std::string kBody = "cheats = 1\n\ncheat0_desc = \"Lives\"\n";

TEST(FileMarkTest, TheMarkNamesTheFormatTheListAndTheChecksum) {
  const std::string file = madeByLine("#", "codes.txt") + kBody;
  const std::string marked = markedFile("retroarch", "codes.txt", file);
  char checksum[9];
  // Formats the checksum by other means than the code under test; nine bytes hold the eight digits
  // and the closing null.
  std::snprintf(checksum, sizeof checksum, "%08x",
                static_cast<unsigned>(fileChecksum(kBody)));
  EXPECT_EQ(marked, "# made by merivane from codes.txt [retroarch " +
                        std::string(checksum) + "]\n" + kBody);
  const FileMark mark = readFileMark(marked);
  EXPECT_TRUE(mark.found);
  EXPECT_EQ(mark.format, "retroarch");
  EXPECT_EQ(mark.listName, "codes.txt");
  EXPECT_TRUE(mark.unchanged);
}

TEST(FileMarkTest, AnyChangeShows) {
  // The list's name has brackets of its own, so the name comes back whole only if the last " [" is
  // taken as the start of the mark.
  const std::string marked = markedFile("duckstation", "a [b] c.txt",
                                        madeByLine("#", "a [b] c.txt") + kBody);
  ASSERT_TRUE(readFileMark(marked).unchanged);
  EXPECT_EQ(readFileMark(marked).listName, "a [b] c.txt");
  // A byte changed, added or taken away anywhere after the first line.
  for (std::size_t at = marked.find('\n') + 1; at < marked.size(); ++at) {
    std::string changed = marked;
    // One flipped bit is sure to show: each step of the checksum, an xor and then a product with
    // an odd number modulo 2^32, can be undone, so two differing values stay different over the
    // same later bytes.
    changed[at] ^= 0x20;
    EXPECT_FALSE(readFileMark(changed).unchanged) << at;
    EXPECT_FALSE(readFileMark(std::string(marked).erase(at, 1)).unchanged)
        << at;
    EXPECT_FALSE(readFileMark(std::string(marked).insert(at, "x")).unchanged)
        << at;
  }
  // Cut after its first line, it still names the format and the list.
  const FileMark cut = readFileMark(marked.substr(0, marked.find('\n') + 1));
  EXPECT_TRUE(cut.found);
  EXPECT_EQ(cut.format, "duckstation");
  EXPECT_FALSE(cut.unchanged);
}

TEST(FileMarkTest, NoMarkWhereNoneStands) {
  // After the empty file and a line that is no comment come a made-by line without brackets, a
  // checksum of four digits, brackets without a blank, a line without its LF, and another maker's
  // name.
  for (const std::string& file :
       {std::string(), std::string("cheats = 0\n"),
        madeByLine("#", "codes.txt") + kBody,
        std::string("# made by merivane from codes.txt [retroarch 1234]\n"),
        std::string("# made by merivane from codes.txt [retroarch12345678]\n"),
        std::string("# made by merivane from codes.txt [retroarch 12345678]"),
        std::string(
            "# made by someone from codes.txt [retroarch 12345678]\n")}) {
    EXPECT_FALSE(readFileMark(file).found) << file;
  }
  // A file whose first line is not madeByLine has no room for a mark.
  EXPECT_EQ(markedFile("psemu", "codes.txt", "# cheat codes\n"),
            "# cheat codes\n");
}

}  // namespace
}  // namespace merivane
