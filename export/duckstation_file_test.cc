/*
 * Exports small code lists in memory as DuckStation files and checks the result, either as exact
 * text or through readDuckStation, which gives back the cheats and any problems it met. Between
 * them the tests cover the layout of the file, the range offered for "?" digits, the cheats left
 * out with their notes, and the names as written. The numbers that open the expected notes are
 * line numbers in the list given as input.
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
using testing_support::readDuckStation;

// Compares the whole file, so blank lines and the order of the metadata count too. The list's
// 800a1b3e comes out in upper case, and Level's two "?" give 16 * 16 - 1 = 255 as the top of its
// range.
TEST(DuckStationFileTest, WritesTheFormatsOwnExample) {
  InMemoryExport out;
  ASSERT_EQ(exportInMemory("\"Harbour Racer 2 (PAL)\"\n\"Infinite Credits\"\n"
                           "8009C4A8 0063\n\"Always First Place\"\n"
                           "800A1B3C 0001\n800a1b3e 0000\n\"Level\"\n"
                           "800A1B40 00??\n.end\n",
                           duckStationFormat(), &out),
            ExportStatus::Ok);
  ASSERT_EQ(out.files.size(), 1u);
  EXPECT_EQ(out.files["Harbour Racer 2 (PAL).cht"],
            "# made by merivane from codes.txt\n"
            "\n"
            "[Infinite Credits]\n"
            "Type = Gameshark\n"
            "Activation = EndFrame\n"
            "8009C4A8 0063\n"
            "\n"
            "[Always First Place]\n"
            "Type = Gameshark\n"
            "Activation = EndFrame\n"
            "800A1B3C 0001\n"
            "800A1B3E 0000\n"
            "\n"
            "[Level]\n"
            "Type = Gameshark\n"
            "Activation = EndFrame\n"
            "OptionRange = 0:255\n"
            "800A1B40 00??\n");
  EXPECT_TRUE(out.notes.empty());
}

TEST(DuckStationFileTest, ValuesToChoose) {
  const struct {
    const char* value;
    const char* range;  // or nullptr: left out
  } cases[] = {
      {"????", "0:65535"}, {"??00", "0:255"}, {"0???", "0:4095"},
      {"000?", "0:15"},    {"0?0?", nullptr}, {"?00?", nullptr},
  };
  for (const auto& c : cases) {
    InMemoryExport out;
    // The second cheat, "k", has no "?", so the game still makes a file to read when "c" is left
    // out.
    ASSERT_EQ(exportInMemory(std::string("\"G\"\n\"c\"\nD0012345 0001\n"
                                         "80012345 ") +
                                 c.value + "\n\"k\"\n80012345 0001\n",
                             duckStationFormat(), &out),
              ExportStatus::Ok);
    const auto read = readDuckStation(out.files["G.cht"]);
    // The message is evaluated only when the check fails, so problems[0] is read only if there is
    // one.
    EXPECT_TRUE(read.problems.empty()) << c.value << ": " << read.problems[0];
    if (c.range == nullptr) {
      EXPECT_EQ(out.notes, std::vector<std::string>{
                               "4: cheat \"c\" left out: the ? of a value to "
                               "choose are not side by side"});
      ASSERT_EQ(read.cheats.size(), 1u);
    } else {
      EXPECT_TRUE(out.notes.empty()) << c.value;
      ASSERT_EQ(read.cheats.size(), 2u);
      EXPECT_EQ(
          read.cheats[0],
          (ReadCheat{"c",
                     {"D0012345 0001", "80012345 " + std::string(c.value)},
                     c.range}));
    }
  }
  InMemoryExport out;
  ASSERT_EQ(exportInMemory("\"G\"\n\"c\"\n80012345 ??00\n80012347 00??\n",
                           duckStationFormat(), &out),
            ExportStatus::Ok);
  EXPECT_EQ(out.notes, (std::vector<std::string>{
                           "4: cheat \"c\" left out: more than one code line "
                           "has a value to choose (?)",
                           "1: game \"G\" makes no file"}));
  EXPECT_TRUE(out.files.empty());
}

// Only a "]" at the very end changes, so "x]]" keeps its first one, and "[Debug]" keeps its
// opening bracket. Descriptions that are empty or blank fall back on the cheat's number. The byte
// E9 in the list is written as the two UTF-8 bytes C3 A9.
TEST(DuckStationFileTest, NamesTheParserReadsAsWritten) {
  const struct {
    std::string description;
    std::string name;
  } cases[] = {
      {"Infinite Health", "Infinite Health"},
      {"", "Cheat 1"},
      {"   ", "Cheat 1"},
      {"  padded  ", "padded"},
      {"Group\\Cheat", "Group/Cheat"},
      {"[Debug]", "[Debug)"},
      {"x]]", "x])"},
      {"Player #1; ok", "Player #1; ok"},
      {"#1", "#1"},
      {";", ";"},
      {"tab\there", "tab here"},
      {"Pok\xE9mon", "Pok\xC3\xA9mon"},
  };
  for (const auto& c : cases) {
    InMemoryExport out;
    ASSERT_EQ(exportInMemory(
                  "\"G\"\n\"" + c.description + "\"\n80012345 0001\n.end\n",
                  duckStationFormat(), &out),
              ExportStatus::Ok);
    const auto read = readDuckStation(out.files["G.cht"]);
    EXPECT_TRUE(read.problems.empty())
        << c.description << ": " << read.problems[0];
    ASSERT_EQ(read.cheats.size(), 1u) << c.description;
    EXPECT_EQ(read.cheats[0].name, c.name) << c.description;
  }
}

// A suffixed name counts as taken as well. The third cheat's own name, "Infinite Health (2)", was
// given to the second, so it gets a further " (2)"; the fourth finds both the plain name and "
// (2)" in use and goes on to " (3)". The unnamed fifth becomes "Cheat 5", which pushes the sixth,
// really called that, to "Cheat 5 (2)".
TEST(DuckStationFileTest, NamesAreUniqueWithinAFile) {
  InMemoryExport out;
  ASSERT_EQ(
      exportInMemory("\"G\"\n\"Infinite Health\"\n1234ABCD 0001\n"
                     "\"Infinite Health\"\n1234ABCD 0002\n"
                     "\"Infinite Health (2)\"\n1234ABCD 0003\n"
                     "\"Infinite Health\"\n1234ABCD 0004\n\"\"\n1234ABCD 0005\n"
                     "\"Cheat 5\"\n1234ABCD 0006\n.end\n",
                     duckStationFormat(), &out),
      ExportStatus::Ok);
  const auto read = readDuckStation(out.files["G.cht"]);
  EXPECT_TRUE(read.problems.empty()) << read.problems[0];
  std::vector<std::string> names;
  for (const auto& cheat : read.cheats) names.push_back(cheat.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Infinite Health", "Infinite Health (2)",
                       "Infinite Health (2) (2)", "Infinite Health (3)",
                       "Cheat 5", "Cheat 5 (2)"}));
}

}  // namespace
}  // namespace merivane
