#include "export/cheat_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/test_cheat_file_readers.h"
#include "export/test_read_support.h"

namespace merivane {
namespace {

using testing_support::cheatsText;
using testing_support::InMemoryExport;
using testing_support::readAs;

TEST(CheatChoicesTest, ACheatForEachOption) {
  const struct {
    const char* file;
    std::vector<std::string> cheats;  // as cheatsText gives them
    std::vector<std::string> notes;
  } cases[] = {
      // The value goes into the '?' digits, the lowest digit last.
      {"[Gold]\nOption = Max:9999\nOption = Some:0x10\nOption = :0b11\n"
       "D0012345 0001\n80012345 ????\n",
       {"Gold (Max) = D0012345 0001; 80012345 270F",
        "Gold (Some) = D0012345 0001; 80012345 0010",
        "Gold (3) = D0012345 0001; 80012345 0003"},
       {}},
      // In an 8-digit value, across both of its halves.
      {"[Wide]\nOption = A:0x123456\n90012345 00??????\n",
       {"Wide (A) = 90012345 00123456"},
       {}},
      // An option with more digits than the '?' hold is left out.
      {"[Few]\nOption = Big:256\nOption = Small:255\n80012345 00??\n",
       {"Few (Small) = 80012345 00FF"},
       {"1: cheat \"Few (Big)\" left out: the value of this option does not "
        "fit in the digits to choose (?)"}},
      // In a group, the group stays.
      {"[G\\Pick]\nOption = One:1\n80012345 000?\n",
       {"G\\Pick (One) = 80012345 0001"},
       {}},
      // Left for the format to judge: a range alone, '?' in two lines or
      // not in one run, options with no '?'.
      {"[Range]\nOptionRange = 0:9\n80012345 000?\n",
       {"Range = 80012345 000?"},
       {}},
      {"[Two]\nOption = A:1\n80012345 000?\n80012346 000?\n",
       {"Two = 80012345 000?; 80012346 000?"},
       {}},
      {"[Apart]\nOption = A:1\n80012345 0?0?\n", {"Apart = 80012345 0?0?"}, {}},
      {"[None]\nOption = A:1\n80012345 0001\n", {"None = 80012345 0001"}, {}},
  };
  for (const auto& c : cases) {
    testing_support::ReadResult read = readAs(InputFormat::DuckStation, c.file);
    ASSERT_TRUE(read.notes.empty()) << c.file;
    InMemoryExport notes;
    expandChoices(&read.game, &notes);
    EXPECT_EQ(cheatsText(read.game), c.cheats) << c.file;
    EXPECT_EQ(notes.notes, c.notes) << c.file;
    for (const Cheat& cheat : read.game.cheats) {
      EXPECT_FALSE(cheat.enabled);
    }
  }
}

TEST(CheatChoicesTest, TheDigitsToChoose) {
  const struct {
    const char* value;
    std::size_t first, count;
    bool oneRun;
  } cases[] = {
      {"0063", 0, 0, true},     {"00??", 2, 2, true},
      {"?0?0", 0, 3, false},    {"0000????", 4, 4, true},
      {"000???00", 3, 3, true}, {"????????", 0, 8, true},
  };
  for (const auto& c : cases) {
    CodeWords code;
    const std::string value = c.value;
    value.copy(code.value, 4);
    if (value.size() == 8) {
      value.copy(code.valueRest, 4, 4);
      code.valueDigits = 8;
    }
    const ChosenDigits digits = chosenDigits(code);
    EXPECT_EQ(digits.first, c.first) << c.value;
    EXPECT_EQ(digits.count, c.count) << c.value;
    EXPECT_EQ(digits.oneRun, c.oneRun) << c.value;
  }
}

}  // namespace
}  // namespace merivane
