/*
 * Exports code lists in memory with epsxeFormat() and checks the result, either as exact text or
 * by reading it back with readEpsxe and comparing names and code lines.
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
using testing_support::readEpsxe;

// The input mixes lower-case hex, a tab between words and CR LF; the file has upper case, one
// blank and LF throughout.
TEST(EpsxeFileTest, WritesTheFormatsOwnExample) {
  InMemoryExport out;
  ASSERT_EQ(
      exportInMemory("\"Harbour Racer 2 (PAL)\"\r\n\"Infinite Credits\"\r\n"
                     "8009c4a8 0063\r\n\"Always First Place\"\r\n"
                     "800A1B3C 0001\r\n800A1B3E\t0000\r\n.end\r\n",
                     epsxeFormat(), &out),
      ExportStatus::Ok);
  ASSERT_EQ(out.files.size(), 1u);
  EXPECT_EQ(out.files["Harbour Racer 2 (PAL).txt"],
            "; made by merivane from codes.txt\n"
            "#Infinite Credits\n"
            "8009C4A8 0063\n"
            "#Always First Place\n"
            "800A1B3C 0001\n"
            "800A1B3E 0000\n");
  EXPECT_TRUE(out.notes.empty());
}

// A ";" would start a comment in the name.
TEST(EpsxeFileTest, NamesTheImporterReadsAsWritten) {
  // An empty description becomes "Cheat 1", a tab a blank, and the single byte E9 its two bytes in
  // UTF-8. "#1" is written as "##1", where only the first '#' marks a name.
  const struct {
    std::string description;
    std::string name;
  } cases[] = {
      {"Infinite Health", "Infinite Health"},
      {"", "Cheat 1"},
      {"Max; HP", "Max, HP"},
      {";", ","},
      {"#1", "#1"},
      {"[x]", "[x]"},
      {"tab\there", "tab here"},
      {"Pok\xE9mon", "Pok\xC3\xA9mon"},
  };
  for (const auto& c : cases) {
    InMemoryExport out;
    // The list's name has a ';' too, which does no harm in the file's first line, a comment
    // already.
    ASSERT_EQ(exportInMemory(
                  "\"G\"\n\"" + c.description + "\"\n80012345 0001\n.end\n",
                  epsxeFormat(), &out, 4096, "a;b.txt"),
              ExportStatus::Ok);
    const auto read = readEpsxe(out.files["G.txt"]);
    EXPECT_TRUE(read.problems.empty())
        << c.description << ": " << read.problems[0];
    EXPECT_EQ(read.cheats,
              (std::vector<ReadCheat>{{c.name, {"80012345 0001"}, ""}}))
        << c.description;
  }
}

TEST(EpsxeFileTest, LeavesOutAValueToChoose) {
  InMemoryExport out;
  ASSERT_EQ(exportInMemory("\"G\"\n\"Pick\"\n80012345 ??00\n"
                           "\"Kept\"\n80012345 0001\n",
                           epsxeFormat(), &out),
            ExportStatus::Ok);
  EXPECT_EQ(out.notes, std::vector<std::string>{
                           "3: cheat \"Pick\" left out: a value to choose (?) "
                           "is not read by ePSXe"});
  const auto read = readEpsxe(out.files["G.txt"]);
  EXPECT_TRUE(read.problems.empty()) << read.problems[0];
  // Only the cheat with the value to choose is lost; the one after it is still written.
  EXPECT_EQ(read.cheats,
            (std::vector<ReadCheat>{{"Kept", {"80012345 0001"}, ""}}));
}

}  // namespace
}  // namespace merivane
