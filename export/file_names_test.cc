/*
 * Pins the names that FileNames::claim makes from titles, and the stems that listStem cuts from
 * list names. A FileNames object remembers what it has given, so the tables of single titles use a
 * new object for each case, while in the tests of repeated titles each expected number depends on
 * the claims before it. The last test checks rules instead of exact names, over random titles from
 * a fixed seed.
 */
#include "export/file_names.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace merivane {
namespace {

TEST(FileNamesTest, HostileTitles) {
  const struct {
    // A std::string, since one title holds a null byte and needs its length of 15 given. Bytes are
    // replaced before the ends are trimmed: "../../x" becomes ".._.._x", then loses its leading
    // dots to give "_.._x".
    std::string title;
    std::string name;
  } cases[] = {
      {"Harbour Racer 2 (PAL)", "Harbour Racer 2 (PAL).cht"},
      {"../../x", "_.._x.cht"},
      {"..\\..\\Windows\\win.ini", "_.._Windows_win.ini.cht"},
      {"/etc/passwd", "_etc_passwd.cht"},
      {"C:\\boot", "C__boot.cht"},
      {"a<b>c:d\"e/f\\g|h?i*j", "a_b_c_d_e_f_g_h_i_j.cht"},
      {std::string("tab\tnul\0cr\rdel\x7f", 15), "tab_nul_cr_del_.cht"},
      {"trailing dots...", "trailing dots.cht"},
      {"trailing blanks   ", "trailing blanks.cht"},
      {"trailing . . .", "trailing.cht"},
      {"  leading blanks", "leading blanks.cht"},
      {".hidden", "hidden.cht"},
      {".", "codes.cht"},
      {"..", "codes.cht"},
      {"", "codes.cht"},
      {"   ", "codes.cht"},
      {"CON", "_CON.cht"},
      {"con", "_con.cht"},
      {"Nul", "_Nul.cht"},
      {"AUX.txt", "_AUX.txt.cht"},
      {"PRN .x", "_PRN .x.cht"},
      {"COM1", "_COM1.cht"},
      {"lpt9", "_lpt9.cht"},
      {"COM\xC2\xB9", "_COM\xC2\xB9.cht"},
      {"COM0", "COM0.cht"},
      {"COM10", "COM10.cht"},
      {"CONSOLE", "CONSOLE.cht"},
      {"Con Air", "Con Air.cht"},
      {"Pok\xC3\xA9mon", "Pok\xC3\xA9mon.cht"},
  };
  for (const auto& c : cases) {
    // With one object for all cases, the second title that falls back to "codes" would get "codes
    // (2).cht".
    FileNames names;
    EXPECT_EQ(names.claim(c.title, "codes"), c.name) << c.title;
  }
}

// Only the last dot counts, so "small.list.txt" keeps its first one, and "codes." loses a dot with
// nothing after it.
TEST(FileNamesTest, AListsNameWithoutItsExtension) {
  const struct {
    const char* list;
    const char* stem;
  } cases[] = {
      {"codes.txt", "codes"},
      {"big list.txt", "big list"},
      {"small.list.txt", "small.list"},
      {"codes", "codes"},
      {".txt", ".txt"},
      {"codes.", "codes"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(listStem(c.list), c.stem) << c.list;
}

TEST(FileNamesTest, ATitleAndItsFallbackThatLeaveNothing) {
  FileNames names;
  // The fallback is cleaned as the title is, and ". ." trims away to nothing too.
  EXPECT_EQ(names.claim("..", ". ."), "cheats.cht");
}

TEST(FileNamesTest, OneTitleTwiceInAnyCase) {
  FileNames names;
  EXPECT_EQ(names.claim("Tiny Tanks", "codes"), "Tiny Tanks.cht");
  EXPECT_EQ(names.claim("Tiny Tanks", "codes"), "Tiny Tanks (2).cht");
  // Copies are counted under the lower-case title, but the name given keeps the case of its own
  // title.
  EXPECT_EQ(names.claim("TINY tanks", "codes"), "TINY tanks (3).cht");
  // This title's own name was given to the second copy above, so it starts a count of its own at
  // 2.
  EXPECT_EQ(names.claim("Tiny Tanks (2)", "codes"), "Tiny Tanks (2) (2).cht");
  // The dot is trimmed before names are compared, which makes this the fourth "Tiny Tanks".
  EXPECT_EQ(names.claim("Tiny Tanks.", "codes"), "Tiny Tanks (4).cht");
  EXPECT_EQ(names.claim("", "codes"), "codes.cht");
  EXPECT_EQ(names.claim("..", "codes"), "codes (2).cht");
}

// ePSXe's names: a serial with a dot, and the format's own extension.
TEST(FileNamesTest, TheFormatsExtension) {
  FileNames names;
  EXPECT_EQ(names.claim("SLUS_005.51", "codes", ".txt"), "SLUS_005.51.txt");
  // The number goes before the extension and after the whole title, whose own dot does not split
  // it.
  EXPECT_EQ(names.claim("slus_005.51", "codes", ".txt"), "slus_005.51 (2).txt");
  // Names are compared with their extension, so the same title is still free under ".cht".
  EXPECT_EQ(names.claim("SLUS_005.51", "codes"), "SLUS_005.51.cht");
  // The device check stops at the first dot and sees "CON"; the title's own ".txt" stays, and the
  // extension is added after it.
  EXPECT_EQ(names.claim("CON.txt", "codes", ".txt"), "_CON.txt.txt");
  EXPECT_EQ(names.claim("../x", "codes", ".txt"), "_x.txt");
}

// A copy's number skips those that titles of their own have taken, before
// and after, and many copies of one title each get the next number.
TEST(FileNamesTest, ManyCopiesOfOneTitle) {
  FileNames names;
  EXPECT_EQ(names.claim("G (3)", "codes"), "G (3).cht");
  EXPECT_EQ(names.claim("G", "codes"), "G.cht");
  EXPECT_EQ(names.claim("g", "codes"), "g (2).cht");
  // The next number to try is 3, which the first claim has taken, so the copy gets 4. In the same
  // way 5 is passed over below.
  EXPECT_EQ(names.claim("G", "codes"), "G (4).cht");
  EXPECT_EQ(names.claim("G (5)", "codes"), "G (5).cht");
  EXPECT_EQ(names.claim("G", "codes"), "G (6).cht");
  // The count stands at 7 after the claim above, so each of these claims finds its name at the
  // first number it tries.
  for (int copy = 7; copy < 20000; ++copy) {
    ASSERT_EQ(names.claim("G", "codes"),
              "G (" + std::to_string(copy) + ").cht");
  }
}

TEST(FileNamesTest, LongTitlesAreCutOnACharacterBoundary) {
  FileNames names;
  // The 151 single bytes before these characters leave 49 of the 200, an odd number, so a plain
  // cut would split the 25th character.
  const std::string e = "\xC3\xA9";
  const std::string name = names.claim(
      "x" + std::string(150, 'a') +
          [&] {
            std::string s;
            for (int i = 0; i < 60; ++i) {
              s += e;
            }
            return s;
          }(),
      "codes");
  // 1 + 150 + 24 whole characters of two bytes: 199 bytes.
  EXPECT_EQ(name.size(), 199u + 4);
  EXPECT_EQ(name.substr(name.size() - 6), e + ".cht");
  // The cut at 200 bytes already drops the blank and dots, and the extension is not counted in the
  // limit.
  EXPECT_EQ(names.claim(std::string(300, 'b') + " ...", "codes"),
            std::string(200, 'b') + ".cht");
}

// Whatever the title, the name is one plain name in the folder.
TEST(FileNamesTest, RandomTitlesMakeSafeNames) {
  std::mt19937 rng(7);
  // One object serves all the titles, so repeated ones get numbers and the numbered names are
  // checked as well.
  FileNames names;
  for (int i = 0; i < 5000; ++i) {
    std::string title;
    for (int n = rng() % 12; n > 0; --n) {
      // Has the letters of a device name, and the two bytes of one UTF-8 character as separate
      // picks, so that broken sequences come up too.
      const char bytes[] = {'.',    ' ',    '/', '\\', ':',    'C',
                            'O',    'N',    'a', '\0', '\x7f', '\x01',
                            '\xC3', '\xA9', '1', '*'};
      title += bytes[rng() % sizeof bytes];
    }
    const std::string name = names.claim(title, "codes");
    // At least one byte before ".cht", without which back() and stem[0] below would have nothing
    // to look at.
    ASSERT_GE(name.size(), 5u) << title;
    ASSERT_EQ(name.substr(name.size() - 4), ".cht");
    const std::string stem = name.substr(0, name.size() - 4);
    for (char c : name) {
      const unsigned char u = static_cast<unsigned char>(c);
      ASSERT_TRUE(u >= 0x20 && u != 0x7f &&
                  std::string_view("<>:\"/\\|?*").find(c) ==
                      std::string_view::npos)
          << title;
    }
    ASSERT_NE(stem.back(), '.');
    ASSERT_NE(stem.back(), ' ');
    ASSERT_NE(stem[0], '.');
    std::string lower;
    // Takes the part that Windows compares with device names: up to the first dot, or the whole
    // stem if it has none, then without blanks at its end.
    for (char c : stem.substr(0, stem.find('.'))) {
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    while (!lower.empty() && lower.back() == ' ') lower.pop_back();
    for (const char* device : {"con", "prn", "aux", "nul", "com1", "lpt1"}) {
      ASSERT_NE(lower, device) << title;
    }
  }
}

}  // namespace
}  // namespace merivane
