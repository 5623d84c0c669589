/*
 * Feeds small cheat files, held as strings, to the PCSX-R and ePSXe readers through readAs and
 * compares what comes back with the expected text. One table serves both formats, with the format
 * as a column. cheatsText turns the cheats into strings, so one comparison covers names, codes,
 * the on state and bad code lines; the notes are compared apart.
 */
#include "export/pcsxr_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/epsxe_reader.h"
#include "export/test_read_support.h"

namespace merivane {
namespace {

using testing_support::cheatsText;
using testing_support::readAs;
using testing_support::ReadResult;

using Lines = std::vector<std::string>;

// PCSX-R's "[Name]" files and ePSXe's "#Name" files, rule by rule.
TEST(PcsxrAndEpsxeReaderTest, TheRulesOfTheFiles) {
  const struct {
    InputFormat format;
    const char* name;
    std::string file;
    Lines cheats;
    Lines notes;
  } cases[] = {
      {InputFormat::Pcsxr,
       "off and on",
       "[Infinite Credits]\n8009C4A8 0063\n[*Always First Place]\n"
       "800A1B3C 0001\n800A1B3E 0000\n",
       {"Infinite Credits = 8009C4A8 0063",
        "[on] Always First Place = 800A1B3C 0001; 800A1B3E 0000"},
       {}},
      {InputFormat::Pcsxr,
       "a ] in a name, duplicate names, an empty name",
       "[Max ]HP]\n80000000 0001\n[Max ]HP]\n80000000 0002\n[]\n"
       "80000000 0003\n",
       {"Max ]HP = 80000000 0001", "Max ]HP = 80000000 0002",
        " = 80000000 0003"},
       {}},
      {InputFormat::Pcsxr,
       "codes before a name, prose, a bad code",
       "80000000 0001\nCodes for my games\n[a]\n8000000G 0001\n"
       "[b]\n80000000 00001\n",
       {" = 80000000 0001", "a =", "b = bad 6"},
       {"2: line ignored: it is none of the format's lines",
        "4: line ignored: it is none of the format's lines"}},
      {InputFormat::Pcsxr,
       "CR LF, blanks, a byte-order mark",
       "\xEF\xBB\xBF  [a]  \r\n\r\n  80000000   0001  \r\n",
       {"a = 80000000 0001"},
       {}},
      {InputFormat::Epsxe,
       "names over codes, comments",
       "; made by someone\n#Infinite Credits\n8009C4A8 0063 ; the credits\n"
       "#Always First Place\n800A1B3C 0001\n800A1B3E 0000\n",
       {"Infinite Credits = 8009C4A8 0063",
        "Always First Place = 800A1B3C 0001; 800A1B3E 0000"},
       {}},
      {InputFormat::Epsxe,
       "a ';' in a name cuts it, an empty name",
       "# Max; HP\n80000000 0001\n#\n80000000 0002\n",
       {"Max = 80000000 0001", " = 80000000 0002"},
       {}},
      {InputFormat::Epsxe,
       "codes before a name, prose, a bad code",
       "80000000 0001\n2 players\n#a\n80000000 0001 0002\n",
       {" = 80000000 0001", "a = bad 4"},
       {"2: line ignored: it is none of the format's lines"}},
      {InputFormat::Epsxe,
       "CR LF",
       "#a\r\n80000000 0001\r\n#b\r\n80000000 0002",
       {"a = 80000000 0001", "b = 80000000 0002"},
       {}},
  };
  for (const auto& c : cases) {
    const ReadResult read = readAs(c.format, c.file);
    EXPECT_EQ(cheatsText(read.game), c.cheats) << c.name;
    EXPECT_EQ(read.notes, c.notes) << c.name;
    for (std::size_t i = 0; i < read.game.cheats.size(); ++i) {
      // Numbers run from 1 in file order, also where cheats share a name or have an empty one.
      EXPECT_EQ(read.game.cheats[i].number, i + 1) << c.name;
    }
  }
}

}  // namespace
}  // namespace merivane
