/*
 * Checks detection on whole small files, on a file longer than the detection window, and then the
 * notes and the name table. The detect() helper builds the same chain for each text, from a string
 * source through a ReplaySource to detectInputFormat, and expects the reading itself to succeed.
 * The tests share no state.
 */
#include "export/input_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textfile/memory_stream.h"

namespace merivane {
namespace {

Detection detect(std::string_view text) {
  StringSource source(text);
  // ReplaySource gets a bare pointer and a size, so this buffer must outlive it. Its size is what
  // limits how far detection can look.
  std::vector<char> kept(kDetectionBytes);
  ReplaySource replay(&source, kept.data(), kept.size());
  Detection detection;
  EXPECT_EQ(detectInputFormat(&replay, &detection), LinesStatus::Ok);
  return detection;
}

// Each row is a whole file with the detection it must give. Several come in pairs that differ by
// one telling line: "[a]" over codes alone is ambiguous, while a "[*b]" further down settles it
// for PCSX-R.
TEST(InputFormatTest, TheFormatFromTheFirstLines) {
  using F = InputFormat;
  const struct {
    const char* name;
    std::string text;
    bool found;
    // Compared only where |found| is true; the rows that find nothing just repeat Detection's
    // default here.
    F format;
    bool ambiguous;
  } cases[] = {
      {"a code list", "\"Game\"\n\"Cheat\"\n80012345 0001\n", true, F::CodeList,
       false},
      {"a code list's comments first",
       "# my codes\n\n\"Game\"\n\"Cheat\"\n80012345 0001\n", true, F::CodeList,
       false},
      {"a code list of codes alone", "80012345 0001\n", true, F::CodeList,
       false},
      {"prose first", "Codes for my games\n2 players\n\"Game\"\n", true,
       F::CodeList, false},
      {"RetroArch", "cheats = 1\n\ncheat0_desc = \"a\"\n", true, F::RetroArch,
       false},
      {"RetroArch, cheats = N last",
       "# made by\ncheat0_desc = \"a\"\ncheats = 1\n", true, F::RetroArch,
       false},
      {"DuckStation's metadata",
       "[Infinite Credits]\nType = Gameshark\n8009C4A8 0063\n", true,
       F::DuckStation, false},
      {"DuckStation's database header",
       "; [ G (USA) (1997) (P) {SLUS-00551} <g> ]\n[a]\n80000000 0001\n", true,
       F::DuckStation, false},
      {"PCSX-R's [*Name]", "[a]\n80000000 0001\n[*b]\n80000000 0001\n", true,
       F::Pcsxr, false},
      {"[Name] and codes alone: DuckStation's or PCSX-R's",
       "[a]\n80000000 0001\n[b]\n80000000 0002\n", true, F::DuckStation, true},
      {"ePSXe", "#Infinite Credits\n8009C4A8 0063\n#b\n80000000 0001\n", true,
       F::Epsxe, false},
      {"ePSXe's comments first", "; ePSXe\n#a\n80000000 0001\n", true, F::Epsxe,
       false},
      {"a code list's comment over codes, then a title",
       "# codes\n80000000 0001\n\"Game\"\n", true, F::CodeList, false},
      {"CR LF and a byte-order mark",
       "\xEF\xBB\xBF\r\n[a]\r\nType = Gameshark\r\n", true, F::DuckStation,
       false},
      {"nothing", "", false, F::CodeList, false},
      {"blank lines and comments alone", "\n  \n; x\n# y\n", false, F::CodeList,
       false},
      {"prose that begins with cheats",
       "cheats for my games\n\"Game\"\n\"Cheat\"\n80012345 0001\n", true,
       F::CodeList, false},
      {"prose in brackets",
       "[Updated 2024] my codes\n\"Game\"\n\"Cheat\"\n80012345 0001\n", true,
       F::CodeList, false},
      {"prose in brackets over codes",
       "[Updated 2024] my codes\n80012345 0001\n", true, F::CodeList, false},
      {"a line in brackets over a code list",
       "[My codes]\n\"Game\"\n\"Cheat\"\n80012345 0001\n", true, F::CodeList,
       false},
      {"prose alone", "Hello\nthere\n2 players\n", false, F::CodeList, false},
  };
  for (const auto& c : cases) {
    const Detection detection = detect(c.text);
    EXPECT_EQ(detection.found, c.found) << c.name;
    // With nothing found, |format| and |ambiguous| carry no meaning, so they are not checked.
    if (!c.found) continue;
    EXPECT_EQ(detection.format, c.format) << c.name;
    EXPECT_EQ(detection.ambiguous, c.ambiguous) << c.name;
  }
}

TEST(InputFormatTest, DetectionLooksNoFurtherThanItsBytes) {
  // Past the bytes it keeps, a "[Name]" file stays undecided.
  std::string text;
  while (text.size() < kDetectionBytes) text += "[a]\n80000000 0001\n";
  // The repeated block is 18 bytes, so the loop stops after 911 of them, at 16398 bytes. This line
  // would settle the format for PCSX-R, but it starts 14 bytes past the 16384 that are kept, so
  // the detector never hears it.
  text += "[*b]\n";
  const Detection detection = detect(text);
  EXPECT_EQ(detection.format, InputFormat::DuckStation);
  EXPECT_TRUE(detection.ambiguous);
}

// Covers the three outcomes of detectionNote: nothing found, found for sure, and found but
// ambiguous. The texts are compared whole, so a new entry in kInputFormatNames, or another order
// of them, changes the first one.
TEST(InputFormatTest, TheNotes) {
  Detection none;
  EXPECT_EQ(detectionNote(none),
            "no line of it is in a format that is read (codelist, retroarch, "
            "duckstation, pcsxr, epsxe): nothing is written");
  Detection sure;
  sure.found = true;
  EXPECT_EQ(detectionNote(sure), "");
  // Copied from |sure| to keep |found| true; otherwise the note for a file of no format would come
  // back, whatever |ambiguous| says.
  Detection unsure = sure;
  unsure.format = InputFormat::DuckStation;
  unsure.ambiguous = true;
  unsure.alsoFormat = InputFormat::Pcsxr;
  EXPECT_EQ(detectionNote(unsure),
            "read as DuckStation's file; it could be PCSX-R's file too: "
            "--from=pcsxr reads it so");
}

// Goes through the table itself, so a new entry is covered without a change here. Two entries with
// the same name or the same format would fail, since both lookups return the first match.
TEST(InputFormatTest, NamesAndFormatsBothWays) {
  for (const InputFormatName& entry : kInputFormatNames) {
    InputFormat format;
    // ASSERT rather than EXPECT: on failure |format| is never set, and the next lines would read
    // it.
    ASSERT_TRUE(inputFormatNamed(entry.name, &format)) << entry.name;
    EXPECT_EQ(format, entry.format);
    EXPECT_EQ(nameOf(format).name, entry.name);
  }
  InputFormat format;
  EXPECT_FALSE(inputFormatNamed("psemu", &format));
}

}  // namespace
}  // namespace merivane
