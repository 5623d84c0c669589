#include "run/run_notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "convert/test_random_code_list.h"
#include "convert/test_reference_model.h"
#include "example_list.h"
#include "notes_list.h"
#include "notes_reasons.h"
#include "notes_stderr.h"
#include "run/ignored_reason.h"
#include "run/run.h"
#include "textfile/memory_stream.h"

namespace merivane {
namespace {

DesktopRunBuffers buffers;

// Prints each note whole, with the path in <>.
class NotePrinter {
 public:
  void print(std::string_view before, const std::string& path,
             std::string_view after) {
    printed.push_back(std::string(before) + "<" + path + ">" +
                      std::string(after));
  }
  std::vector<std::string> printed;
};

// How a conversion reads its input: once, as from a pipe, or from a source
// that can be read again, as a file on disk can.
enum class Input { ReadOnce, ReadsAgain };

// The notes of converting |input| from a source read as |how| says, in
// |storage|, and whether the cheat file is what it is without them.
std::vector<std::string> notesReading(std::string_view input, std::size_t chunk,
                                      Input how, const RunStorage& storage) {
  RunNotes notes;
  StringSource source(input, chunk == 0 ? input.size() + 1 : chunk);
  if (how == Input::ReadsAgain) source.allowReadingAgain();
  StringSink sink;
  RunNotes::Source notedSource(&source, &notes);
  RunNotes::Sink notedSink(&sink, &notes);
  EXPECT_EQ(convertStreams(&notedSource, &notedSink, storage, &notes),
            RunStatus::Converted);
  StringSource plainSource(input);
  StringSink plainSink;
  EXPECT_EQ(convertStreams(&plainSource, &plainSink, storage),
            RunStatus::Converted);
  EXPECT_EQ(sink.contents(), plainSink.contents()) << "the notes change it";
  NotePrinter printer;
  reportNotes(notes, std::string("in.txt"), &printer);
  return printer.printed;
}

// The notes of converting |input|, read |chunk| bytes at a time: the same
// whether the input is read once, counting lines as it goes, or converted
// first with nothing counted and read again for the notes.
std::vector<std::string> notesOf(std::string_view input,
                                 std::size_t chunk = 0) {
  const std::vector<std::string> once =
      notesReading(input, chunk, Input::ReadOnce, buffers.storage());
  EXPECT_EQ(notesReading(input, chunk, Input::ReadsAgain, buffers.storage()),
            once)
      << input;
  return once;
}

std::vector<std::string> notes(std::vector<std::string> texts) {
  for (std::string& text : texts) text = "merivane: <in.txt>" + text + "\n";
  return texts;
}

// The notes as notes() takes them, in the core's words: on line |line|,
std::string onLine(std::uint64_t line, std::string_view words) {
  return ":" + std::to_string(line) + ": " + std::string(words);
}
// an ignored line, and what its cheat |loses|,
std::string ignoredOn(std::uint64_t line, IgnoredBecause why,
                      std::string_view loses = {}) {
  return onLine(line, std::string(kNoteLineIgnored) + ": " +
                          std::string(reasonInBrief(why)) + std::string(loses));
}
std::string withoutCode(std::uint64_t line) {
  return onLine(line, kNoteCheatWithoutCode);
}
std::string valueToChoose(std::uint64_t line) {
  return onLine(line, kNoteValueToChoose);
}
// on the whole list,
std::string onList(std::string_view words) { return ": " + std::string(words); }
std::string endsEarly(std::uint64_t byte) {
  return ": " + std::string(kNoteEndsEarly) + std::to_string(byte) +
         std::string(kNoteEndsEarlyAfter);
}
// and the count of |count| more of a kind.
std::string more(std::uint64_t count, const MoreNotesWords& words) {
  return ": " + std::to_string(count) + " " +
         std::string(count == 1 ? words.one : words.many);
}

// The lines of |text|, each with its LF.
std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::size_t next =
        end == std::string_view::npos ? text.size() : end + 1;
    lines.emplace_back(text.substr(at, next - at));
    at = next;
  }
  return lines;
}

// The list with a note of every kind: its notes, as a run over notes.txt
// prints them, are testdata/notes.stderr, line for line.
TEST(RunNotesTest, TheListWithANoteOfEveryKind) {
  const std::string_view list(kNotesList, sizeof kNotesList - 1);
  for (Input how : {Input::ReadOnce, Input::ReadsAgain}) {
    RunNotes notes;
    StringSource source(list);
    if (how == Input::ReadsAgain) source.allowReadingAgain();
    StringSink sink;
    RunNotes::Source notedSource(&source, &notes);
    RunNotes::Sink notedSink(&sink, &notes);
    ASSERT_EQ(
        convertStreams(&notedSource, &notedSink, buffers.storage(), &notes),
        RunStatus::Converted);
    EXPECT_EQ(sink.contents(),
              testing_support::referenceConvert(std::string(list)));
    NotePrinter printer;
    reportNotes(notes, std::string("notes.txt"), &printer);
    std::vector<std::string> printed;
    for (const std::string& note : printer.printed) {
      std::string plain = note;
      plain.erase(plain.find('<'), 1);
      plain.erase(plain.find('>'), 1);
      printed.push_back(plain);
    }
    EXPECT_EQ(printed, linesOf(kNotesStderr));
    // Every kind of note on a line, a count and a note on the whole list.
    std::vector<NoteKind> kinds;
    NoteText note;
    for (std::size_t i = 0; notes.note(i, &note); ++i) {
      if (std::find(kinds.begin(), kinds.end(), note.kind()) == kinds.end()) {
        kinds.push_back(note.kind());
      }
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<NoteKind>{
                         NoteKind::IgnoredLine, NoteKind::CheatWithoutCode,
                         NoteKind::ValueToChoose, NoteKind::MoreIgnored,
                         NoteKind::EndsEarly}));
  }
}

// Keeps, for each line ignored, its number and the words the page shows.
class ReasonRecorder : public LineObserver {
 public:
  void ignoredLine(std::uint64_t lineNumber, std::string_view,
                   IgnoredBecause why) override {
    lines.push_back(std::to_string(lineNumber) + ": " +
                    std::string(reasonInWords(why)) + "\n");
  }
  std::vector<std::string> lines;
};

// The words for every line the list ignores, which the page shows beside
// it, are testdata/notes.reasons, line for line: every reason among them.
TEST(RunNotesTest, TheListWithANoteOfEveryKindInThePagesWords) {
  const std::string_view list(kNotesList, sizeof kNotesList - 1);
  ReasonRecorder recorder;
  StringSource source(list);
  StringSink sink;
  ASSERT_EQ(convertStreams(&source, &sink, buffers.storage(), &recorder),
            RunStatus::Converted);
  EXPECT_EQ(recorder.lines, linesOf(kNotesReasons));
  for (IgnoredBecause why :
       {IgnoredBecause::LowerCaseCode, IgnoredBecause::Placeholder,
        IgnoredBecause::Indented, IgnoredBecause::EndNotLowerCase,
        IgnoredBecause::NoKind}) {
    EXPECT_NE(std::string_view(kNotesReasons).find(reasonInWords(why)),
              std::string_view::npos)
        << reasonInWords(why);
  }
}

// Each reason a line is ignored for, in the words of its note: the first
// part of the words the page shows.
TEST(RunNotesTest, EachReasonHasItsNote) {
  const struct Case {
    const char* line;
    IgnoredBecause why;
  } cases[] = {
      {"d0012345 0001", IgnoredBecause::LowerCaseCode},
      {"???????? 0001", IgnoredBecause::Placeholder},
      {"  80012345 0063", IgnoredBecause::Indented},
      {".END", IgnoredBecause::EndNotLowerCase},
      {"Infinite health", IgnoredBecause::NoKind},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(whyIgnored(c.line), c.why) << c.line;
    const std::string words(reasonInWords(c.why));
    const std::string brief(reasonInBrief(c.why));
    // The brief is what the page's words say first.
    EXPECT_EQ(words.substr(0, brief.size() + 2), brief + ": ") << c.line;
    const std::string list =
        "# list\r\n" + std::string(c.line) + "\r\n\"G\"\r\n\"c\"\r\n1\r\n";
    EXPECT_EQ(notesOf(list), notes({ignoredOn(2, c.why)})) << c.line;
  }
  EXPECT_EQ(reasonInBrief(IgnoredBecause::Blank), "");
  EXPECT_EQ(reasonInBrief(IgnoredBecause::NotIgnored), "");
}

TEST(RunNotesTest, ACleanListHasNone) {
  EXPECT_EQ(notesOf(kExampleList), std::vector<std::string>{});
  EXPECT_EQ(notesOf(kExampleList, 7), std::vector<std::string>{});
  // Blank lines are no lines to note, nor a game closed with no cheat.
  EXPECT_EQ(notesOf("\r\n\"G\"\r\n\r\n\t\r\n1\r\n.end\r\n\"H\"\r\n.end\r\n"),
            std::vector<std::string>{});
}

TEST(RunNotesTest, CheatsWithNoCodeLine) {
  EXPECT_EQ(notesOf("\"G\"\n\"a\"\n\"b\"\n1\n\"c\"\n# only a comment\n.end\n"
                    "\"H\"\n\"d\"\n2\n\"e\"\n"),
            notes({withoutCode(2), withoutCode(5), withoutCode(11)}));
  // In the order of their lines, among the lines ignored.
  EXPECT_EQ(notesOf("\"G\"\n\"a\"\nx\n\"b\"\ny\n1\n"),
            notes({withoutCode(2), ignoredOn(3, IgnoredBecause::NoKind),
                   ignoredOn(5, IgnoredBecause::NoKind)}));
}

// Ten notes of each kind, then how many more.
TEST(RunNotesTest, TenOfEachThenACount) {
  std::string list = "\"G\"\n";
  std::vector<std::string> expected;
  for (int i = 0; i < 25; ++i) {
    list += "\"c\"\nx\n";
    if (i < 10) {
      expected.push_back(withoutCode(2 * i + 2));
      expected.push_back(ignoredOn(2 * i + 3, IgnoredBecause::NoKind));
    }
  }
  expected.push_back(more(15, kNoteMoreIgnored));
  expected.push_back(more(15, kNoteMoreWithoutCode));
  EXPECT_EQ(notesOf(list), notes(expected));
  // One more of each: a count of one.
  std::string eleven = "1\n";
  expected.clear();
  for (int i = 0; i < 11; ++i) {
    eleven += "x\n";
    if (i < 10) {
      expected.push_back(ignoredOn(i + 2, IgnoredBecause::NoKind));
    }
  }
  // The code opened no game: the first quoted line is a description.
  for (int i = 0; i < 11; ++i) {
    eleven += "\"c\"\n";
    if (i < 10) {
      expected.push_back(withoutCode(i + 13));
    }
  }
  expected.push_back(more(1, kNoteMoreIgnored));
  expected.push_back(more(1, kNoteMoreWithoutCode));
  EXPECT_EQ(notesOf(eleven), notes(expected));
}

TEST(RunNotesTest, ListsWithNothingToConvert) {
  const std::string nothing = onList(kNoteNothingConverted);
  EXPECT_EQ(notesOf(""), notes({onList(kNoteEmpty)}));
  EXPECT_EQ(notesOf("\r\n\r\n"), notes({nothing}));
  EXPECT_EQ(notesOf("\xEF\xBB\xBF"), notes({nothing}));
  EXPECT_EQ(notesOf("hello\nworld"),
            notes({ignoredOn(1, IgnoredBecause::NoKind),
                   ignoredOn(2, IgnoredBecause::NoKind), nothing}));
  // A comment alone converts.
  EXPECT_EQ(notesOf("# x\n"), std::vector<std::string>{});
  EXPECT_EQ(notesOf(".end\n"), std::vector<std::string>{});
}

TEST(RunNotesTest, FilesThatAreNoText) {
  const std::string binary = onList(kNoteLooksBinary);
  // A PNG picture: a Ctrl-Z at its eighth byte, and more after it.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  for (const std::string& input :
       {png, std::string("1\n\0\n", 4), std::string("1\n\x01\n"),
        std::string("\"G\"\n\"c\"\n1\n\x7f"),
        std::string(RunNotes::kLookedAt - 1, '#') + "\x1b"}) {
    EXPECT_EQ(notesOf(input), notes({binary})) << input;
    EXPECT_EQ(notesOf(input, 3), notes({binary})) << input;
  }
  // Text, and what lies beyond the bytes looked at, is not judged; nor is
  // the Ctrl-Z that ends a text, with more of them after it.
  for (const std::string& input :
       {std::string("1\ttab\r\n\x1a"), std::string("1\r\n\x1a\x1a\x1a"),
        std::string(RunNotes::kLookedAt, '#') + "\n\0\x01\n",
        std::string("# Caf\xe9 \xc3\xa9\n")}) {
    EXPECT_EQ(notesOf(input), std::vector<std::string>{}) << input;
    EXPECT_EQ(notesOf(input, 5), std::vector<std::string>{}) << input;
  }
}

// Text after the Ctrl-Z that ends the input, as where two DOS files were
// joined, is not converted: said in a note of its own, beside the others.
// Bytes no text holds after it make it a binary file, as a PNG is.
TEST(RunNotesTest, TextBehindTheCtrlZThatEndsTheInput) {
  EXPECT_EQ(notesOf("\"G\"\n\"c\"\n80000000 0001\n\x1a\"H\"\n\"d\"\n"),
            notes({endsEarly(23)}));
  // Only what the reads brought in is looked at: the input stops at its
  // Ctrl-Z, and a file is read in blocks far larger than a list.
  EXPECT_EQ(notesOf("\"G\"\n\"c\"\nx\n\x1a\x1a\x1a\nmore"),
            notes({withoutCode(2), ignoredOn(3, IgnoredBecause::NoKind),
                   endsEarly(11)}));
  EXPECT_EQ(notesOf("\x1a\"G\"\n"),
            notes({endsEarly(1), onList(kNoteNothingConverted)}));
  EXPECT_EQ(notesOf(std::string("# x\n\x1a\"G\"\n\0", 11)),
            notes({onList(kNoteLooksBinary)}));
}

TEST(RunNotesTest, LineNumbersInFull) {
  std::string list;
  for (int i = 0; i < 123456; ++i) list += "1\n";
  list += "x\n";
  EXPECT_EQ(notesOf(list), notes({ignoredOn(123457, IgnoredBecause::NoKind)}));
}

// What each note is about, and its own words, as the page takes them: a
// kind of its own for each, never read from the text.
TEST(RunNotesTest, EachNoteSaysWhatItIsAbout) {
  std::string many = "\"G\"\n";
  for (int i = 0; i < 11; ++i) many += "\"c\"\nx\n";
  const struct Case {
    std::string input;
    std::vector<NoteKind> kinds;
    std::string lastWords;
  } cases[] = {
      {"", {NoteKind::Empty}, std::string(kNoteEmpty)},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       {NoteKind::LooksBinary},
       std::string(kNoteLooksBinary)},
      {"\"G\"\n\"c\"\nx\n\x1a\"H\"\n",
       {NoteKind::CheatWithoutCode, NoteKind::IgnoredLine, NoteKind::EndsEarly},
       endsEarly(11).substr(2)},
      {"hello\n",
       {NoteKind::IgnoredLine, NoteKind::NothingConverted},
       std::string(kNoteNothingConverted)},
      {"\"G\"\n\"c\"\n",
       {NoteKind::CheatWithoutCode},
       std::string(kNoteCheatWithoutCode)},
      {"\"G\"\nx\n",
       {NoteKind::IgnoredLine},
       ignoredOn(2, IgnoredBecause::NoKind).substr(4)},
      {many, {}, more(1, kNoteMoreWithoutCode).substr(2)},
  };
  for (const Case& c : cases) {
    RunNotes notes;
    StringSource source(c.input);
    StringSink sink;
    RunNotes::Source notedSource(&source, &notes);
    RunNotes::Sink notedSink(&sink, &notes);
    ASSERT_EQ(
        convertStreams(&notedSource, &notedSink, buffers.storage(), &notes),
        RunStatus::Converted);
    std::vector<NoteKind> kinds;
    std::string lastWords;
    NoteText note;
    for (std::size_t i = 0; notes.note(i, &note); ++i) {
      kinds.push_back(note.kind());
      lastWords = std::string(note.words());
    }
    if (c.kinds.empty()) {
      // Ten of each by their lines, then the two counts.
      ASSERT_EQ(kinds.size(), 22u);
      EXPECT_EQ(kinds[18], NoteKind::CheatWithoutCode);
      EXPECT_EQ(kinds[19], NoteKind::IgnoredLine);
      EXPECT_EQ(kinds[20], NoteKind::MoreIgnored);
      EXPECT_EQ(kinds[21], NoteKind::MoreWithoutCode);
    } else {
      EXPECT_EQ(kinds, c.kinds) << c.input;
    }
    EXPECT_EQ(lastWords, c.lastWords) << c.input;
  }
}

// A line meant as a code of the cheat it stands in says what the cheat is
// written without; a code line with a value to choose says so.
TEST(RunNotesTest, WhatACheatLosesAndValuesToChoose) {
  const struct Case {
    const char* list;
    std::vector<std::string> notes;
  } cases[] = {
      {"\"G\"\n\"c\"\nd0012345 0001\n80012345 0002\n",
       {ignoredOn(3, IgnoredBecause::LowerCaseCode, kNoteLosesCondition)}},
      {"\"G\"\n\"c\"\n80012345 0002\n  E1012345 0001\n",
       {ignoredOn(4, IgnoredBecause::Indented, kNoteLosesCondition)}},
      {"\"G\"\n\"c\"\n80012345 0002\n8001234a 00ff\n???????? 0001\n",
       {ignoredOn(5, IgnoredBecause::Placeholder, kNoteLosesCode)}},
      {"\"G\"\n\"c\"\n80012345 0002\n\t80012346 0003\n",
       {ignoredOn(4, IgnoredBecause::Indented, kNoteLosesCode)}},
      // Outside a cheat there is no cheat to lose it.
      {"\"G\"\nd0012345 0001\n\"c\"\n1\n",
       {ignoredOn(2, IgnoredBecause::LowerCaseCode)}},
      {".end\nd0012345 0001\n\"G\"\n\"c\"\n1\n.END\n",
       {ignoredOn(2, IgnoredBecause::LowerCaseCode),
        ignoredOn(6, IgnoredBecause::EndNotLowerCase)}},
      {"\"G\"\n\"c\"\n80069E20 00??\n80069E22 0001\n\"T?\"\n1 ?\n",
       {valueToChoose(3), valueToChoose(6)}},
      // A question mark in a title, a comment or an ignored line is none.
      {"\"What?\"\n# why?\n\"c\"\n80012345 0001\n", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notesOf(c.list), notes(c.notes)) << c.list;
    EXPECT_EQ(notesOf(c.list, 3), notes(c.notes)) << c.list;
  }
  std::string many = "\"G\"\n\"c\"\n";
  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i) {
    many += "80012345 00??\n";
    if (i < 10) {
      expected.push_back(valueToChoose(i + 3));
    }
  }
  expected.push_back(more(2, kNoteMoreValuesToChoose));
  EXPECT_EQ(notesOf(many), notes(expected));
}

// A list with no note is read once; one with a note, from a source that
// can be read again, twice: first converted, then read for the notes.  A
// source read once is converted and noted in one reading.
TEST(RunNotesTest, ReadAgainOnlyForNotes) {
  const struct Case {
    std::string list;
    int readingsAgain;
  } cases[] = {{kExampleList, 0},
               {"\"G\"\n\"c\"\n1\n\n\t\n", 0},
               {"\"G\"\n\"c\"\nx\n1\n", 1},
               {"\"G\"\n\"c\"\n\"d\"\n1\n", 1},
               {"\"G\"\n\"c\"\n1 ??\n", 1}};
  for (const Case& c : cases) {
    RunNotes notes;
    StringSource source(c.list);
    source.allowReadingAgain();
    StringSink sink;
    RunNotes::Source notedSource(&source, &notes);
    RunNotes::Sink notedSink(&sink, &notes);
    EXPECT_EQ(
        convertStreams(&notedSource, &notedSink, buffers.storage(), &notes),
        RunStatus::Converted);
    EXPECT_EQ(source.readingsAgain(), c.readingsAgain) << c.list;
    EXPECT_EQ(sink.contents(), testing_support::referenceConvert(c.list));
  }
}

// Small windows: a note in the first window, in the last, and on a line
// that lies across the end of one, the same read once or twice.
TEST(RunNotesTest, NotesInEveryWindow) {
  static RunBuffers<64, 64> small;
  std::string clean;
  int lines = 0;
  while (clean.size() < 640) {
    clean += lines % 4 == 0 ? "\"Cheat\"\r\n" : "80012345 0001\r\n";
    ++lines;
  }
  const std::string head = "\"Game\"\r\n";
  for (std::size_t at = 0; at <= clean.size(); ++at) {
    if (at > 0 && clean[at - 1] != '\n') continue;
    const std::string list =
        head + clean.substr(0, at) + "no line\r\n" + clean.substr(at);
    const int line = 2 + static_cast<int>(std::count(clean.begin(),
                                                     clean.begin() + at, '\n'));
    const std::vector<std::string> expected =
        notes({ignoredOn(line, IgnoredBecause::NoKind)});
    EXPECT_EQ(notesReading(list, 0, Input::ReadOnce, small.storage()), expected)
        << at;
    EXPECT_EQ(notesReading(list, 0, Input::ReadsAgain, small.storage()),
              expected)
        << at;
  }
}

// Random lists: the reports of a conversion read twice, of one read once
// and of the reference model are the same.
TEST(RunNotesTest, RandomListsReportAsTheModel) {
  static RunBuffers<256, 128> small;
  std::mt19937 rng(4242);
  for (int i = 0; i < 400; ++i) {
    const std::string list = testing_support::randomCodeList(rng);
    const std::vector<std::string> expected =
        testing_support::referenceReports(list);
    for (Input how : {Input::ReadOnce, Input::ReadsAgain}) {
      for (const RunStorage& storage : {buffers.storage(), small.storage()}) {
        testing_support::ReportRecorder recorder;
        StringSource source(list);
        if (how == Input::ReadsAgain) source.allowReadingAgain();
        StringSink sink;
        EXPECT_EQ(convertStreams(&source, &sink, storage, &recorder),
                  RunStatus::Converted);
        ASSERT_EQ(recorder.reports, expected)
            << "reading " << static_cast<int>(how) << ": " << list;
        ASSERT_EQ(sink.contents(), testing_support::referenceConvert(list));
      }
    }
  }
}

}  // namespace
}  // namespace merivane
