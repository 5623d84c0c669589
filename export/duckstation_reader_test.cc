/*
 * Reads small DuckStation files through readAs and compares the cheats and notes that come out
 * with those expected. One table covers the rules for names, comments, codes and refusals; the
 * other tests look at single fields of the details, at where groups and comments are cut, and at
 * the database header, both by itself and within a file.
 */
#include "export/duckstation_reader.h"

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

// Some cases show more than their names say. After "[Broken" the code line has no cheat to go to,
// and is not added to "Max ]HP". A cheat with no code lines, "[c]", is kept. The cheat of another
// type is noted at its name's line, 1, not at its Type line. Metadata that does not read costs
// only its own line: the cheat and its code stay.
TEST(DuckStationReaderTest, TheRulesOfTheFile) {
  const struct {
    const char* name;
    std::string file;
    // Each cheat as "name = codes", the codes parted by "; ", or "bad N" where line N, counted
    // from 1, is the one that spoiled it. "8000000 0001" is such a line, with an address of 7
    // digits, and so is "80012340 12345678", whose type takes no 8-digit value.
    Lines cheats;
    // Each note begins with the number of its line in |file|. A bad code line gives none here: it
    // shows only in |cheats|.
    Lines notes;
  } cases[] = {
      {"two codes",
       "[Infinite Credits]\nType = Gameshark\nActivation = EndFrame\n"
       "8009C4A8 0063\n\n[Always First Place]\nType = Gameshark\n"
       "Activation = EndFrame\n800A1B3C 0001\n800A1B3E 0000\n",
       {"Infinite Credits = 8009C4A8 0063",
        "Always First Place = 800A1B3C 0001; 800A1B3E 0000"},
       {}},
      {"blanks stripped, comments, any non-hex between the words",
       "# made by someone\n; and so on\n  [  Max HP  ]  \n"
       "  80012345:0063  \n80012346 - 0064 ; a comment\n",
       {"Max HP = 80012345 0063; 80012346 0064"},
       {}},
      {"a group, an empty group, a \\ in the group",
       "[Player\\Max HP]\n80000000 0001\n[\\Lives]\n80000000 0002\n"
       "[A\\B\\C]\n80000000 0003\n",
       {"Player\\Max HP = 80000000 0001", "Lives = 80000000 0002",
        "A\\B\\C = 80000000 0003"},
       {}},
      {"a ] inside the name, and a name that does not end in ]",
       "[Max ]HP]\n80000000 0001\n[Broken\n80000000 0002\n",
       {"Max ]HP = 80000000 0001"},
       {"3: line ignored: it is none of the format's lines",
        "4: line ignored: it comes before any cheat's name"}},
      {"an empty name is refused",
       "[ ]\n80000000 0001\n[Group\\]\n80000000 0002\n",
       {},
       {"1: line ignored: a cheat's name is empty",
        "2: line ignored: it comes before any cheat's name",
        "3: line ignored: a cheat's name is empty",
        "4: line ignored: it comes before any cheat's name"}},
      {"the later of two codes of one name replaces the earlier",
       "[Same]\n80000000 0001\n[Other]\n80000000 0002\n[Same]\n"
       "80000000 0003\n[G\\Same]\n80000000 0004\n",
       {"Other = 80000000 0002", "Same = 80000000 0003",
        "G\\Same = 80000000 0004"},
       {"1: cheat \"Same\" left out: a later cheat of the same name replaces "
        "it"}},
      {"metadata after a code line is read as a code line",
       "[a]\n80000000 0001\nType = Gameshark\n[b]\n80000000 0002\n",
       {"a = bad 3", "b = 80000000 0002"},
       {}},
      {"a body line that does not parse refuses the code",
       "[a]\n80000000 0001\nhold select\n[b]\n8000000 0001\n[c]\n",
       {"a = bad 3", "b = bad 5", "c ="},
       {}},
      {"another type is left out",
       "[a]\nType = Patch\n80000000 0001\n[b]\n80000000 0002\n",
       {"b = 80000000 0002"},
       {"1: cheat \"a\" left out: its type is not Gameshark"}},
      {"metadata that is not read",
       "[a]\nActivation = Sometimes\nColour = red\nOption = x\n"
       "OptionRange = 5:5\nOptionRange = 0:65536\nOptionRange = 0:0xFF\n"
       "80000000 0001\n",
       {"a = 80000000 0001"},
       {"2: line ignored: the activation is neither EndFrame nor Manual",
        "3: line ignored: a key that DuckStation does not read",
        "4: line ignored: an option or a range of values that does not read",
        "5: line ignored: an option or a range of values that does not read",
        "6: line ignored: an option or a range of values that does not read",
        "7: line ignored: an option or a range of values that does not "
        "read"}},
      {"8-digit values of the 32-bit types, and of no other",
       "[a]\n90012340 12345678\nA7012340 0000FFFF\n[b]\n80012340 12345678\n",
       {"a = 90012340 12345678; A7012340 0000FFFF", "b = bad 5"},
       {}},
      {"CR LF and a byte-order mark",
       "\xEF\xBB\xBF[a]\r\nType = Gameshark\r\n80000000 0001\r\n",
       {"a = 80000000 0001"},
       {}},
  };
  // Cheats and notes are both compared for each case, so a note too many fails it as well as one
  // missing.
  for (const auto& c : cases) {
    const ReadResult read = readAs(InputFormat::DuckStation, c.file);
    EXPECT_EQ(cheatsText(read.game), c.cheats) << c.name;
    EXPECT_EQ(read.notes, c.notes) << c.name;
  }
}

TEST(DuckStationReaderTest, WhatTheMetadataCarries) {
  const ReadResult read =
      readAs(InputFormat::DuckStation,
             "[Level Select]\nType = Gameshark\nActivation = Manual\n"
             "Description = Pick a level; it starts there\nAuthor = someone\n"
             "Option = First:1\nOption = Ten: 0x0A\nOption = Bits:0b101\n"
             "800A1B3C 00??\n"
             "[Range]\nOptionRange = 0:255\n800A1B3C 00??\n");
  // An assertion, since the lines below index both cheats.
  ASSERT_EQ(read.game.cheats.size(), 2u);
  const CheatDetails& levels = read.game.cheats[0].details.get();
  EXPECT_EQ(levels.activation, CheatDetails::Activation::Manual);
  // The text from the last ';' on is cut off.
  EXPECT_EQ(levels.detail, "Pick a level");
  EXPECT_EQ(levels.author, "someone");
  ASSERT_EQ(levels.options.size(), 3u);
  EXPECT_EQ(levels.options[0].name, "First");
  EXPECT_EQ(levels.options[0].value, 1u);
  // The blank after the colon in "Ten: 0x0A" belongs to neither the name nor the number.
  EXPECT_EQ(levels.options[1].name, "Ten");
  EXPECT_EQ(levels.options[1].value, 10u);
  // "0b101" is 4 + 1.
  EXPECT_EQ(levels.options[2].value, 5u);
  // The range is given under the second cheat and must not reach the first.
  EXPECT_FALSE(levels.hasOptionRange);
  // The file does not tell which cheats are on, so they are read as off.
  EXPECT_FALSE(read.game.cheats[0].enabled);
  const CheatDetails& range = read.game.cheats[1].details.get();
  // "[Range]" has no Activation line: this is what a cheat has without one.
  EXPECT_EQ(range.activation, CheatDetails::Activation::EachFrame);
  EXPECT_TRUE(range.hasOptionRange);
  // 0 is a valid lower end, which is why hasOptionRange, and not a value of 0, tells whether there
  // is a range.
  EXPECT_EQ(range.optionMin, 0u);
  EXPECT_EQ(range.optionMax, 255u);
  EXPECT_EQ(read.game.cheats[1].number, 2u);
}

// The group is all before the last "\", and a comment is cut at the last
// "#" or ";".
TEST(DuckStationReaderTest, GroupsAndCommentsCutWhereTheyEnd) {
  const ReadResult read = readAs(InputFormat::DuckStation,
                                 "[A\\B\\C]\nDescription = x # y ; z\n"
                                 "80000000 0001\n");
  ASSERT_EQ(read.game.cheats.size(), 1u);
  EXPECT_EQ(read.game.cheats[0].details.get().group, "A\\B");
  EXPECT_EQ(read.game.cheats[0].description, "C");
  // The ';' is the last of the two signs, so the '#' before it stays in the text.
  EXPECT_EQ(read.game.cheats[0].details.get().detail, "x # y");
}

// The cases cover a group within a group, "(Square (EA))", which has to come off as one for the
// year to be found; a "(Disc 1)" before the region, which stays; and a header with no year, which
// keeps all its groups. The last two are refused, one for want of brackets, the other for want of
// braces.
TEST(DuckStationReaderTest, TheDatabaseHeader) {
  const struct {
    std::string comment;
    bool header;
    const char* title;
    const char* serial;
  } cases[] = {
      {"; [ Resident Evil - Director's Cut (USA) (1997) (Capcom) "
       "{SLUS-00551} <RE DC> ]",
       true, "Resident Evil - Director's Cut (USA)", "SLUS-00551"},
      {"; [ Final Fantasy VII (Disc 1) (USA) (1997) (Square (EA)) "
       "{SCUS-94163} <FF7> ]",
       true, "Final Fantasy VII (Disc 1) (USA)", "SCUS-94163"},
      {";[Tiny (Europe) {SLES-00001}]", true, "Tiny (Europe)", "SLES-00001"},
      {"; made by someone", false, "", ""},
      {"; [ no serial ]", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string title, serial;
    EXPECT_EQ(readDatabaseHeader(c.comment, &title, &serial), c.header)
        << c.comment;
    // A comment that is no header has no title or serial to compare.
    if (!c.header) continue;
    EXPECT_EQ(title, c.title) << c.comment;
    EXPECT_EQ(serial, c.serial) << c.comment;
  }
  // In a file, the header comes among its first comments.
  const ReadResult read = readAs(
      InputFormat::DuckStation,
      "; [ Resident Evil - Director's Cut (USA) (1997) (Capcom) {SLUS-00551} "
      "<RE DC> ]\n; :SLUS-00747\n\n[a]\n80000000 0001\n"
      "; [ Later (Japan) (1998) (X) {SLPS-00001} <L> ]\n");
  // The second header, "Later (Japan)", changes nothing: it comes after a cheat, and the serial is
  // known by then.
  EXPECT_EQ(read.game.title, "Resident Evil - Director's Cut (USA)");
  EXPECT_EQ(read.game.serial, "SLUS-00551");
  // Comments are passed over without a note, whether they are headers or not.
  EXPECT_TRUE(read.notes.empty());
}

}  // namespace
}  // namespace merivane
