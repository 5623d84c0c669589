/*
 * Exports small lists to RetroArch's format in memory and checks the outcome in two ways. The
 * first test compares the file byte for byte; the others read it back with readRetroArch, which
 * reports broken rules as problems and needs three cores' readings of the codes to agree. The
 * notes show which cheats were left out and why.
 */
#include <gtest/gtest.h>

#include <string>

#include "export/export_formats.h"
#include "export/test_cheat_file_readers.h"

namespace merivane {
namespace {

using testing_support::exportInMemory;
using testing_support::InMemoryExport;
using testing_support::ReadCheat;
using testing_support::readRetroArch;

TEST(RetroArchFileTest, WritesTheFormatsOwnExample) {
  InMemoryExport out;
  ASSERT_EQ(
      exportInMemory("\"Harbour Racer 2 (PAL)\"\r\n\"Infinite Credits\"\r\n"
                     "8009c4a8 0063\r\n\"Always First Place\"\r\n"
                     "800A1B3C 0001\r\n800A1B3E\t\t0000  \r\n.end\r\n",
                     retroArchFormat(), &out),
      ExportStatus::Ok);
  // The count comes first because operator[] on the map below would add an empty file under a name
  // that is not there.
  ASSERT_EQ(out.files.size(), 1u);
  EXPECT_EQ(out.files["Harbour Racer 2 (PAL).cht"],
            "# made by merivane from codes.txt\n"
            "cheats = 2\n"
            "\n"
            "cheat0_desc = \"Infinite Credits\"\n"
            "cheat0_code = \"8009C4A8 0063\"\n"
            "cheat0_enable = false\n"
            "\n"
            "cheat1_desc = \"Always First Place\"\n"
            "cheat1_code = \"800A1B3C 0001+800A1B3E 0000\"\n"
            "cheat1_enable = false\n");
  EXPECT_TRUE(out.notes.empty());
}

TEST(RetroArchFileTest, LeavesOutWhatItsCoresCannotRead) {
  // "Long" gets 33 code lines, one over the limit, and "Longest kept" exactly 32, so both sides of
  // the limit are tried.
  std::string list = "\"G\"\n\"Pick\"\n80012345 00??\n\"Long\"\n";
  for (int i = 0; i < 33; ++i) list += "80012345 0001\n";
  list += "\"Longest kept\"\n";
  for (int i = 0; i < 32; ++i) list += "80012345 0002\n";
  list += "\"Say \"hi\"\" \"x\"\n80012345 0003\n.end\n";
  InMemoryExport out;
  ASSERT_EQ(exportInMemory(list, retroArchFormat(), &out), ExportStatus::Ok);
  EXPECT_EQ(out.notes,
            (std::vector<std::string>{
                "3: cheat \"Pick\" left out: a value to choose (?) is not read "
                "by RetroArch's cores",
                "4: cheat \"Long\" left out: more than 32 code lines, which "
                "Beetle PSX does not read"}));
  const auto read = readRetroArch(out.files["G.cht"]);
  // The message is built only when the check fails, so problems[0] is not touched while the list
  // is empty.
  EXPECT_TRUE(read.problems.empty()) << read.problems[0];
  ASSERT_EQ(read.cheats.size(), 2u);
  EXPECT_EQ(read.cheats[0].codes.size(), 32u);
  // A quoted text ends at its second quote, so no double quote reaches a
  // value.
  EXPECT_EQ(read.cheats[1], (ReadCheat{"Say", {"80012345 0003"}, ""}));
}

TEST(RetroArchFileTest, NamesThatWouldBreakAValue) {
  InMemoryExport out;
  ASSERT_EQ(exportInMemory(std::string("\"G\"\n\"a\x93q\x94 # b\tc\"\n1234ABCD "
                                       "0001\n\"\"\n1234ABCD 0002\n"
                                       "\"  \\x]\"\n1234ABCD 0003\n"),
                           retroArchFormat(), &out),
            ExportStatus::Ok);
  const auto read = readRetroArch(out.files["G.cht"]);
  EXPECT_TRUE(read.problems.empty()) << read.problems[0];
  ASSERT_EQ(read.cheats.size(), 3u);
  // Bytes 93 and 94 come out as curly quotes in UTF-8, which do not end a quoted value as '"'
  // would, and the tab becomes a blank.
  EXPECT_EQ(read.cheats[0].name, "a\xE2\x80\x9Cq\xE2\x80\x9D # b c");
  EXPECT_EQ(read.cheats[1].name, "Cheat 2");
  EXPECT_EQ(read.cheats[2].name, "\\x]");
}

}  // namespace
}  // namespace merivane
