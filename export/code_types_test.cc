/*
 * Checks the table of code types, the notes built from it, the reader of code lines and the lookup
 * of engines by name. Cheats are made by cheatOf, which passes its lines through readCodeWords, so
 * the tests of types and notes also rest on that reader. Expected results are spelled out here
 * rather than taken from kCodeTypes, so a changed row there must be matched by a change in this
 * file.
 */
#include "export/code_types.h"

#include <gtest/gtest.h>

#include <string>

namespace merivane {
namespace {

// Builds a cheat from code lines parted by blanks. Its number is 1, which gives a cheat with an
// empty description the name "Cheat 1" in a note.
Cheat cheatOf(std::string_view description,
              std::initializer_list<const char*> lines) {
  Cheat cheat;
  cheat.description = std::string(description);
  cheat.number = 1;
  for (const char* line : lines) {
    CodeWords words;
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
    // returns void.
    EXPECT_TRUE(readCodeWords(line, CodeSeparator::Blanks, 1, &words)) << line;
    cheat.codes.push_back(words);
  }
  return cheat;
}

// Which engines run each type, as the emulators' table has it, a row of
// types at a time: Beetle PSX, PCSX-ReARMed, DuckStation, SwanStation.
TEST(CodeTypesTest, WhichEngineRunsWhichType) {
  const struct {
    const char* types;
    bool beetle, rearmed, duck, swan;
    unsigned digits;
    const char* does;  // of the first type
  } rows[] = {
      {"80", true, true, true, true, 4, "write 16 bits"},
      {"30", true, true, true, true, 4, "write 8 bits"},
      {"10 11 20 21", true, true, true, true, 4, "add 16 bits each frame"},
      {"1F", false, true, true, true, 4, "write 16 bits in the scratchpad"},
      {"D0 D1 D2 D3 E0 E1 E2 E3", true, true, true, true, 4,
       "if 16 bits are equal"},
      {"50", true, true, true, true, 4, "slide: repeat the next line"},
      {"C2", true, true, true, true, 4, "copy memory"},
      {"C0 C1", false, false, true, true, 4, "master code"},
      {"D4", false, true, true, true, 4, "button joker"},
      {"D5 D6", false, false, true, true, 4, "all codes on"},
      {"90 91 92", false, false, true, true, 8, "32-bit write"},
      {"81 82", false, false, true, true, 4, "16-bit bit set or clear"},
      {"31 32", false, false, true, true, 4, "8-bit bit set or clear"},
      {"60 61", false, false, true, true, 8, "32-bit add or subtract"},
      {"A0 A1 A2 A3 A4 A5 A6", false, false, true, true, 8,
       "32-bit test or find and replace"},
      {"A7", false, false, true, true, 8, "write with restore"},
      {"A8", false, false, true, false, 8, "8-bit write with restore"},
      {"51 52 53", false, false, true, true, 4, "range code"},
      {"C3 C4 C5 C6", false, false, true, true, 4, "extended condition"},
      {"D7", false, false, true, true, 4, "multi-condition"},
      {"F0 F1 F2 F3 F4 F5 F6", false, false, true, true, 8,
       "range or multi-condition"},
  };
  for (const auto& row : rows) {
    const std::string types = row.types;
    // Each type takes two digits and a blank, so the step is 3: "10 11 20 21" is read at 0, 3, 6
    // and 9.
    for (std::size_t at = 0; at < types.size(); at += 3) {
      const char high = types[at], low = types[at + 1];
      const CodeType* type = codeTypeOf(high, low);
      // Fatal, because the checks below read through |type|.
      ASSERT_NE(type, nullptr) << row.types;
      // A row here may join several rows of kCodeTypes with different words, such as 10 (add) and
      // 11 (subtract), so only the first type's text is compared.
      if (at == 0) {
        EXPECT_EQ(type->does, row.does) << row.types;
      }
      EXPECT_EQ(type->valueDigits, row.digits) << row.types;
      const std::string value(row.digits, '0');
      // For A7 this makes "A7012345 00000000": the value is as long as the type's limit.
      const std::string line = std::string{high, low} + "012345 " + value;
      // Every engine runs the first line, type 80, so the search has to go past it, and a line
      // found can only be codes[1].
      const Cheat cheat = cheatOf("c", {"80000000 0001", line.c_str()});
      const bool runs[] = {row.beetle, row.rearmed, row.duck, row.swan};
      const Engine engines[] = {Engine::BeetlePsx, Engine::PcsxRearmed,
                                Engine::DuckStation, Engine::SwanStation};
      // |runs| and |engines| are in the same order, so one index serves both.
      for (int e = 0; e < 4; ++e) {
        const CodeWords* unrun = firstUnrunCode(cheat, engines[e]);
        EXPECT_EQ(unrun == nullptr, runs[e]) << line << " engine " << e;
        if (unrun != nullptr) {
          EXPECT_EQ(unrun, &cheat.codes[1]);
        }
      }
    }
  }
  // The separator every engine passes over, and types of no row.
  const Cheat separator = cheatOf("s", {"00000000 FFFF"});
  EXPECT_EQ(firstUnrunCode(separator, Engine::PcsxRearmed), nullptr);
  EXPECT_EQ(codeTypeOf('4', '0'), nullptr);
  EXPECT_EQ(codeTypeOf('0', '0'), nullptr);
  // With a value other than FFFF the line is no separator, and type 00 has no row, so no engine
  // runs it.
  EXPECT_NE(
      firstUnrunCode(cheatOf("z", {"00000000 0001"}), Engine::DuckStation),
      nullptr);
  // Equal pointers show that lower-case digits reach the same row.
  EXPECT_EQ(codeTypeOf('d', '0'), codeTypeOf('D', '0'));
}

// The cases cover both sources of the engines named as running a type: those among the targets,
// and, when no target does, the others. For D4 and RetroArch's cores, 1 | 2 | 8, the runners are 2
// | 4 | 8, so 2 | 8 are named and DuckStation is not, as it was no target. Type 40 has no runner
// at all, so its note ends without that part. An empty set of targets gives no note.
TEST(CodeTypesTest, TheNoteSaysWhoRunsIt) {
  const Cheat invincibility =
      cheatOf("Invincibility", {"80012345 0001", "A7012345 0000FFFF"});
  const Cheat joker = cheatOf("Joker", {"D4000000 0001", "80000000 0001"});
  const Cheat plain = cheatOf("Plain", {"80012345 0001", "D0012345 0001"});
  const Cheat unknown = cheatOf("", {"40012345 0001"});
  const Cheat a8 = cheatOf("Restore", {"A8012345 0000FFFF"});
  const struct {
    const Cheat* cheat;
    Engines targets;
    const char* note;
  } cases[] = {
      {&invincibility, kRetroArchCores,
       "cheat \"Invincibility\": code type A7 (write with restore) is not run "
       "by Beetle PSX or PCSX-ReARMed; SwanStation runs it"},
      {&invincibility, kBeetlePsxEngine,
       "cheat \"Invincibility\": code type A7 (write with restore) is not run "
       "by Beetle PSX; DuckStation and SwanStation run it"},
      {&invincibility, kDuckStationEngine, ""},
      {&joker, kRetroArchCores,
       "cheat \"Joker\": code type D4 (button joker) is not run by Beetle "
       "PSX; PCSX-ReARMed and SwanStation run it"},
      {&joker, kPcsxRearmedEngine, ""},
      {&plain, kRetroArchCores | kDuckStationEngine, ""},
      {&unknown, kDuckStationEngine,
       "cheat \"Cheat 1\": code type 40 (a type no engine runs) is not run by "
       "DuckStation"},
      {&a8, kSwanStationEngine,
       "cheat \"Restore\": code type A8 (8-bit write with restore) is not run "
       "by SwanStation; DuckStation runs it"},
      {&plain, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unrunTypeNote(*c.cheat, c.targets), c.note)
        << c.cheat->description;
  }
}

// The refused lines each break one rule. Type 80 takes 4 digits, so a fifth ends the reading; six
// digits are within type 90's limit but are neither 4 nor 8. With seven address digits the blank
// falls in the eighth place, and a "?" is accepted in the value but not in the address.
// "800123450063" has no separator, even where any non-hex byte would do.
TEST(CodeTypesTest, CodeWordsOfALine) {
  const struct {
    const char* line;
    CodeSeparator separator;
    const char* read;  // or nullptr
  } cases[] = {
      {"80012345 0063", CodeSeparator::Blanks, "80012345 0063"},
      {"8009c4a8\t  00ff  ", CodeSeparator::Blanks, "8009C4A8 00FF"},
      {"800A1B3C 00??", CodeSeparator::Blanks, "800A1B3C 00??"},
      {"90012345 12345678", CodeSeparator::Blanks, "90012345 12345678"},
      {"80012345 12345678", CodeSeparator::Blanks, nullptr},
      {"90012345 123456", CodeSeparator::Blanks, nullptr},
      {"80012345:0063", CodeSeparator::Blanks, nullptr},
      {"80012345:0063", CodeSeparator::AnyNonHex, "80012345 0063"},
      {"80012345 - 0063", CodeSeparator::AnyNonHex, "80012345 0063"},
      {"800123450063", CodeSeparator::AnyNonHex, nullptr},
      {"8001234 0063", CodeSeparator::Blanks, nullptr},
      {"80012345 0063 x", CodeSeparator::Blanks, nullptr},
      {"80012345", CodeSeparator::Blanks, nullptr},
      {"8001234? 0063", CodeSeparator::Blanks, nullptr},
  };
  for (const auto& c : cases) {
    CodeWords words;
    const bool read = readCodeWords(c.line, c.separator, 7, &words);
    ASSERT_EQ(read, c.read != nullptr) << c.line;
    // A refused line leaves |words| unfilled, so there is nothing to compare.
    if (!read) continue;
    // The length is given because |address| holds 8 characters with no terminator to stop at.
    EXPECT_EQ(std::string(words.address, 8) + " " + valueText(words), c.read);
    EXPECT_EQ(words.line, 7u);
  }
}

TEST(CodeTypesTest, EnginesByName) {
  for (const EngineName& entry : kEngineNames) {
    Engine engine;
    // Fatal, since |engine| has no value if the lookup fails.
    ASSERT_TRUE(engineNamed(entry.name, &engine));
    EXPECT_EQ(engine, entry.engine);
  }
  Engine engine;
  EXPECT_FALSE(engineNamed("epsxe", &engine));
  // The names --core takes.
  const struct {
    const char* name;
    Engine engine;
  } cores[] = {{"beetle", Engine::BeetlePsx},
               {"rearmed", Engine::PcsxRearmed},
               {"swanstation", Engine::SwanStation},
               {"duckstation", Engine::DuckStation}};
  // The loop over kEngineNames takes its names from the table and would still pass after a
  // renaming there; these literal names would not.
  for (const auto& core : cores) {
    ASSERT_TRUE(engineNamed(core.name, &engine)) << core.name;
    EXPECT_EQ(engine, core.engine) << core.name;
  }
}

}  // namespace
}  // namespace merivane
