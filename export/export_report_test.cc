#include "export/export_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textfile/memory_stream.h"

namespace merivane {
namespace {

using Notes = std::vector<std::string>;

// The report hears the list's bytes, as the conversion reads them, and
// the cheat file it writes.
void readList(ListReport* report, std::string_view bytes) {
  StringSource list(bytes);
  RunNotes::Source source(&list, report->runNotes());
  char buffer[256];
  std::size_t length = 1;
  while (length > 0) {
    ASSERT_EQ(source.read(buffer, sizeof buffer, &length), IoStatus::Ok);
  }
  ASSERT_EQ(report->converted()->write("", 0), IoStatus::Ok);
}

// Another emulator's file: read, and not converted.
void readFileOnly(ListReport* report, std::string_view bytes) {
  StringSource file(bytes);
  RunNotes::Source source(&file, report->runNotes());
  char buffer[256];
  std::size_t length = 1;
  while (length > 0) {
    ASSERT_EQ(source.read(buffer, sizeof buffer, &length), IoStatus::Ok);
  }
}

TEST(ExportReportTest, TheNotesOfAnotherEmulatorsFile) {
  ListReport report;
  readFileOnly(&report, "[a]\n80000000 0001\nx\n");
  report.noted(0, "read as DuckStation's file; it could be PCSX-R's too",
               NoteAbout::Input);
  report.noted(3, "line ignored: a key that DuckStation does not read",
               NoteAbout::Line);
  report.noted(1, "cheat \"a\" left out: its type is not Gameshark",
               NoteAbout::CheatLeftOut);
  report.gameLeftOut(1, "in");
  // No conversion, so none of merivane's notes on the whole list; the
  // reading's in the order of their lines, what is said of the file first
  // of the rest.
  EXPECT_EQ(report.notes(),
            (Notes{":1: cheat \"a\" left out: its type is not Gameshark\n",
                   ":1: game \"in\" left out: it has no cheat that the "
                   "format can hold\n",
                   ":3: line ignored: a key that DuckStation does not read\n",
                   ": read as DuckStation's file; it could be PCSX-R's "
                   "too\n"}));
  EXPECT_EQ(report.linesIgnored(), 1u);
  EXPECT_EQ(report.cheatsLeftOut(), 1u);
  // Ten of each shown, then counted.
  ListReport many;
  readFileOnly(&many, "[a]\n");
  for (int line = 1; line <= 12; ++line) {
    many.noted(line, "line ignored: it is none of the format's lines",
               NoteAbout::Line);
    many.noted(line, "cheat \"c\" left out: its type is not Gameshark",
               NoteAbout::CheatLeftOut);
  }
  const Notes notes = many.notes();
  ASSERT_EQ(notes.size(), 22u);
  EXPECT_EQ(notes[20], ": 2 more cheats left out\n");
  EXPECT_EQ(notes[21], ": 2 more lines ignored\n");
  EXPECT_EQ(many.linesIgnored(), 12u);
  EXPECT_EQ(many.cheatsLeftOut(), 12u);
  // An empty file says so, as merivane does, converted or not.
  ListReport empty;
  readFileOnly(&empty, "");
  EXPECT_EQ(empty.notes(), Notes{": nothing to convert: the list is empty\n"});
}

TEST(ExportReportTest, NotesStandInTheOrderOfTheirLines) {
  ListReport report;
  readList(&report, "\"G\"\n");
  report.cheatLeftOut(9, "Late", kNoCodeLine);
  report.lineIgnored(3, "a0012345 0001", IgnoredBecause::LowerCaseCode);
  report.lineIgnored(9, "  x", IgnoredBecause::Indented);
  report.lineIgnored(5, "", IgnoredBecause::Blank);
  report.gameLeftOut(2, "Bare");
  // Of two notes on one line, the conversion's first; a blank line is
  // not told.
  EXPECT_EQ(report.notes(),
            (Notes{":2: game \"Bare\" left out: it has no cheat that the "
                   "format can hold\n",
                   ":3: line ignored: a code in lower-case hex\n",
                   ":9: line ignored: an indented line\n",
                   ":9: cheat \"Late\" left out: it has no code line\n",
                   // What is said of the whole list comes last.
                   ": nothing to convert: no line is a title, a "
                   "description, a code, a comment or .end\n"}));
  // A blank line is counted by no one.
  EXPECT_EQ(report.linesIgnored(), 2u);
  EXPECT_EQ(report.cheatsLeftOut(), 1u);
}

TEST(ExportReportTest, TenOfEachKindThenACount) {
  ListReport report;
  readList(&report, "\"G\"\n");
  for (int i = 1; i <= 13; ++i) {
    report.cheatLeftOut(i, "c", kNoCodeLine);
  }
  for (int i = 20; i <= 31; ++i) report.gameLeftOut(i, "g");
  const Notes notes = report.notes();
  ASSERT_EQ(notes.size(), 23u);
  EXPECT_EQ(notes[9], ":10: cheat \"c\" left out: it has no code line\n");
  EXPECT_EQ(notes[10],
            ":20: game \"g\" left out: it has no cheat that the format can "
            "hold\n");
  EXPECT_EQ(notes[21], ": 3 more cheats left out\n");
  EXPECT_EQ(notes[22], ": 2 more games left out\n");
  EXPECT_EQ(report.cheatsLeftOut(), 13u);
}

// An empty list, or one that is no text, has that one note alone.
TEST(ExportReportTest, NoListSaysSoAlone) {
  for (std::string_view bytes :
       {std::string_view(""), std::string_view("\x89PNG\r\n\x1a\n\0\0", 10)}) {
    ListReport report;
    readList(&report, bytes);
    report.lineIgnored(1, "x", IgnoredBecause::NoKind);
    report.cheatLeftOut(1, "c", kNoCodeLine);
    const Notes notes = report.notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].find(bytes.empty() ? ": nothing to convert: the list "
                                            "is empty\n"
                                          : ": this looks like a picture"),
              0u);
  }
}

TEST(ExportReportTest, TheCountAndTheFailures) {
  EXPECT_EQ(runCountText(3, 0, 2, 4),
            "3 files written; 2 cheats left out; 4 lines ignored\n");
  EXPECT_EQ(runCountText(1, 2, 1, 1),
            "1 file written; 2 files kept; 1 cheat left out; 1 line ignored\n");
  EXPECT_EQ(listFailureText(ListFailure::CantOpen, "No such file"),
            ": cannot open the list: No such file\n");
  EXPECT_EQ(listFailureText(ListFailure::CantRead, ""),
            ": cannot read the list\n");
}

}  // namespace
}  // namespace merivane
