/*
 * Runs whole RetroArch files through readAs and compares the cheats and notes with the expected
 * text. The first test is a table with a row for each rule of the format; the second looks at the
 * fields of the cheats themselves, for the numbers and lines that the text form does not show.
 */
#include "export/retroarch_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/test_read_support.h"

namespace merivane {
namespace {

using testing_support::cheatsText;
using testing_support::readAs;
using testing_support::ReadResult;

using Lines = std::vector<std::string>;

TEST(RetroArchReaderTest, TheRulesOfTheFile) {
  // Rows that try one rule often leave out other keys, so a cheat without a description shows as "
  // = 80000000 0001", its name empty.
  const struct {
    const char* name;
    std::string file;
    // "bad 5" gives the line of the cheat's code key. In that row the first pair of "80000000
    // 0001+80000002" is sound, yet the address without a value makes the whole cheat show as bad.
    // Blanks inside quotes stay: "Max #1 "Gold" is read as "Max #1 ", with the blank at its end.
    Lines cheats;
    // Each note starts with a line number; 0 is used for the missing count, which belongs to no
    // line. The unknown key "cheat0_address" gets no note of its own.
    Lines notes;
  } cases[] = {
      {"two cheats",
       "cheats = 2\n\ncheat0_desc = \"Infinite Credits\"\n"
       "cheat0_code = \"8009C4A8 0063\"\ncheat0_enable = false\n\n"
       "cheat1_desc = \"Always First Place\"\n"
       "cheat1_code = \"800A1B3C 0001+800A1B3E 0000\"\n"
       "cheat1_enable = false\n",
       {"Infinite Credits = 8009C4A8 0063",
        "Always First Place = 800A1B3C 0001; 800A1B3E 0000"},
       {}},
      {"the collection's + inside a code line, lower case",
       "cheats = 1\ncheat0_desc = \"a\"\ncheat0_code = \"8009c4a8+0063\"\n",
       {"a = 8009C4A8 0063"},
       {}},
      {"cheats = N last, read loosely; cheat00 is cheat 0",
       "cheat00_desc = \"a\"\ncheat00_code = \"80000000 0001\"\n"
       "cheat1_desc = \"b\"\ncheat1_code = \"80000000 0002\"\ncheats = 1x\n",
       {"a = 80000000 0001"},
       {}},
      {"the first of a key given twice counts",
       "cheats = 1\ncheats = 5\ncheat0_desc = \"first\"\n"
       "cheat0_desc = \"second\"\ncheat0_code = \"80000000 0001\"\n",
       {"first = 80000000 0001"},
       {}},
      {"on for true or 1",
       "cheats = 3\ncheat0_code = \"80000000 0001\"\ncheat0_enable = true\n"
       "cheat1_code = \"80000000 0002\"\ncheat1_enable = 1\n"
       "cheat2_code = \"80000000 0003\"\ncheat2_enable = yes\n",
       {"[on]  = 80000000 0001", "[on]  = 80000000 0002", " = 80000000 0003"},
       {}},
      {"no blank before =: not read",
       "cheats = 1\ncheat0_desc=\"X\"\ncheat0_code = \"80000000 0001\"\n",
       {" = 80000000 0001"},
       {"2: line ignored: it is none of the format's lines"}},
      {"a quoted value runs to the next quote, a # inside it",
       "cheats = 1\ncheat0_desc = \"Max #1 \"Gold\"\n"
       "cheat0_code = 80000000+0001 # a comment\n",
       {"Max #1  = 80000000 0001"},
       {}},
      {"comments and blank lines",
       "# made by someone\n\n  \ncheats = 1\n"
       "cheat0_code = \"80000000 0001\"\n",
       {" = 80000000 0001"},
       {}},
      {"handled by RetroArch, with no code: left out and noted",
       "cheats = 2\ncheat0_desc = \"Lives\"\ncheat0_handler = 1\n"
       "cheat0_address = 1234\ncheat1_desc = \"b\"\n"
       "cheat1_code = \"80000000 0001\"\n",
       {"b = 80000000 0001"},
       {"2: cheat \"Lives\" left out: RetroArch applies it itself, from an "
        "address and a value, and it has no code"}},
      {"a code that does not read: its line is the bad one",
       "cheats = 2\ncheat0_desc = \"a\"\ncheat0_code = \"8000 0001\"\n"
       "cheat1_desc = \"b\"\ncheat1_code = \"80000000 0001+80000002\"\n",
       {"a = bad 3", "b = bad 5"},
       {}},
      {"a cheat with no code keeps none",
       "cheats = 1\ncheat0_desc = \"a\"\n",
       {"a ="},
       {}},
      {"no cheats = N: nothing is read",
       "cheat0_desc = \"a\"\ncheat0_code = \"80000000 0001\"\n",
       {},
       {"0: no cheat is read: the file has no \"cheats = N\""}},
      {"CR LF, a byte-order mark and a value to choose",
       "\xEF\xBB\xBF"
       "cheats = 1\r\ncheat0_desc = \"a\"\r\n"
       "cheat0_code = \"800A1B3C 00??\"\r\n",
       {"a = 800A1B3C 00??"},
       {}},
  };
  // The checks do not stop the loop, so one run shows every failing row, told apart by c.name.
  for (const auto& c : cases) {
    const ReadResult read = readAs(InputFormat::RetroArch, c.file);
    EXPECT_EQ(cheatsText(read.game), c.cheats) << c.name;
    EXPECT_EQ(read.notes, c.notes) << c.name;
  }
}

// The file gives cheat 7 before cheat 3, with numbers missing between and around them.
TEST(RetroArchReaderTest, CheatsAreNumberedAsTheyStandAndKeepTheirLines) {
  const ReadResult read = readAs(
      InputFormat::RetroArch,
      "cheats = 9\ncheat7_desc = \"b\"\ncheat7_code = \"80000000 0002\"\n"
      "cheat3_desc = \"a\"\ncheat3_code = \"80000000 0001\"\n");
  // Stops the test on a wrong count, since the lines below index both cheats.
  ASSERT_EQ(read.game.cheats.size(), 2u);
  EXPECT_EQ(read.game.cheats[0].description, "a");
  // The key's number sets the order but is not kept: cheat3 becomes 1 and cheat7 becomes 2.
  EXPECT_EQ(read.game.cheats[0].number, 1u);
  EXPECT_EQ(read.game.cheats[0].line, 4u);
  EXPECT_EQ(read.game.cheats[0].codes[0].line, 5u);
  EXPECT_EQ(read.game.cheats[1].number, 2u);
}

}  // namespace
}  // namespace merivane
