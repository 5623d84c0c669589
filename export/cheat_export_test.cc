#include "export/cheat_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "example_list.h"
#include "export/export_formats.h"
#include "export/test_cheat_file_readers.h"
#include "run/run.h"
#include "textfile/memory_stream.h"

namespace merivane {
namespace {

using testing_support::exportInMemory;
using testing_support::fileNamed;
using testing_support::InMemoryExport;
using testing_support::MadeCheat;
using testing_support::ReadCheat;
using testing_support::readDuckStation;
using testing_support::ReadFile;
using testing_support::readRetroArch;
using testing_support::TestFormat;
using testing_support::testFormatOf;

const CheatFileFormat& kRetroArch = retroArchFormat();
const CheatFileFormat& kDuckStation = duckStationFormat();

// |file| read back by the reader of |format|'s emulator.
ReadFile readBack(const CheatFileFormat& format, const std::string& file) {
  for (const ExportFormatRow& row : kExportFormats) {
    const TestFormat* test = testFormatOf(row);
    if (&row.writer() == &format && test != nullptr) return test->read(file);
  }
  ADD_FAILURE() << "a writer of no row with a reader in the tests";
  return {};
}

// Every format has a reader in the tests, written from its emulator's
// rules, and a row of its test format by the same name.
TEST(CheatExportTest, EveryFormatHasATestReader) {
  for (const ExportFormatRow& row : kExportFormats) {
    const TestFormat* format = testFormatOf(row);
    ASSERT_NE(format, nullptr) << row.name << " has no reader in the tests";
    EXPECT_NE(format->read, nullptr) << row.name;
    EXPECT_NE(format->holds, nullptr) << row.name;
  }
  for (const TestFormat& format : testing_support::kTestFormats) {
    EXPECT_NE(exportFormatNamed(std::string(format.name).c_str()), nullptr)
        << format.name << " is a test format of no row";
  }
}

TEST(CheatExportTest, CodeLinesThatAreTwoHexWords) {
  const struct {
    std::string line;
    const char* written;  // or nullptr: not two hex words
  } cases[] = {
      {"80012345 0063", "80012345 0063"},
      {"8009c4a8 00ff", "8009C4A8 00FF"},
      {"80012345\t0063", "80012345 0063"},
      {"80012345 \t  0063", "80012345 0063"},
      {"80012345 0063   ", "80012345 0063"},
      {"80012345 0063\t", "80012345 0063"},
      {"D0012345 ????", "D0012345 ????"},
      {"80012345 0063 ; note", nullptr},
      {"80012345 0063 x", nullptr},
      {"80012345+0063", nullptr},
      {"800123450063", nullptr},
      {"80012345 00630", nullptr},
      {"8001234 0063", nullptr},
      {"800123456 0063", nullptr},
      {"80012345 063", nullptr},
      {"80012345", nullptr},
      {"80012345 ", nullptr},
      {"8001234? 0063", nullptr},
      {"80012345 0g63", nullptr},
      // A CR that the CR rule keeps, from CR CR LF.
      {"80012345 0063\r\r", nullptr},
      {"80012345  0063 0001", nullptr},
      {"8" + std::string(200, '0') + " 0063", nullptr},
      {"80012345" + std::string(300, ' ') + "0063" + std::string(300, ' '),
       "80012345 0063"},
  };
  for (const auto& c : cases) {
    InMemoryExport out;
    ASSERT_EQ(exportInMemory("\"G\"\n\"c\"\n" + c.line + "\n.end\n",
                             kDuckStation, &out),
              ExportStatus::Ok);
    if (c.written == nullptr) {
      EXPECT_TRUE(out.files.empty()) << c.line;
      EXPECT_EQ(out.notes,
                (std::vector<std::string>{
                    "3: cheat \"c\" left out: a code line is not an 8-digit "
                    "and a 4-digit hex word",
                    "1: game \"G\" makes no file"}))
          << c.line;
    } else {
      const ReadFile read = readDuckStation(out.files["G.cht"]);
      ASSERT_EQ(read.cheats.size(), 1u) << c.line;
      EXPECT_EQ(read.cheats[0].codes, std::vector<std::string>{c.written})
          << c.line;
    }
  }
}

// What cannot be written is left out whole and said, by the line that
// shows why; the rest of the list goes on.
TEST(CheatExportTest, LeavesOutWholeCheatsAndSaysWhy) {
  const std::string list =
      "# list\n"                  // 1
      "\"G\"\n"                   // 2
      "\"Empty\"\n"               // 3
      "\"Half\"\n"                // 4
      "80012345 0001\n"           // 5
      "80012345 00001\n"          // 6
      "80012345 0003\n"           // 7
      "\"Good\"\n"                // 8
      "80012345 0004\n"           // 9
      "# a comment in a cheat\n"  // 10
      "hold select\n"             // 11, ignored: none of the kinds
      "80012345 0005\n"           // 12
      "\"Last empty\"\n"          // 13
      ".end\n"                    // 14
      "\"Only bad\"\n"            // 15
      "\"x\"\n"                   // 16
      "8001 1\n"                  // 17
      ".end\n";                   // 18
  InMemoryExport out;
  ASSERT_EQ(exportInMemory(list, kRetroArch, &out), ExportStatus::Ok);
  EXPECT_EQ(out.notes,
            (std::vector<std::string>{
                "11: ignored hold select",
                "3: cheat \"Empty\" left out: it has no code line",
                "6: cheat \"Half\" left out: a code line is not an 8-digit and "
                "a 4-digit hex word",
                "13: cheat \"Last empty\" left out: it has no code line",
                "17: cheat \"x\" left out: a code line is not an 8-digit and a "
                "4-digit hex word",
                "15: game \"Only bad\" makes no file"}));
  const ReadFile read = readRetroArch(out.files["G.cht"]);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.cheats,
            (std::vector<ReadCheat>{
                {"Good", {"80012345 0004", "80012345 0005"}, ""}}));
  EXPECT_EQ(out.written, std::vector<std::string>{"G.cht:1"});
}

// A cheat of which a line meant as a code is ignored would do something
// else without it (a condition dropped makes it unconditional): it is left
// out whole, in every format of each game.  Other ignored lines leave it as
// it is.
TEST(CheatExportTest, LeavesOutACheatThatLosesALineMeantAsCode) {
  struct Case {
    const char* name;
    const char* ignored;  // the line in the cheat that the grammar ignores
    bool leftOut;
  };
  const Case cases[] = {
      {"a condition in lower-case hex", "d0012345 0010", true},
      {"a placeholder address", "???????? 0001", true},
      {"an indented code", "  80012346 0200", true},
      {"an indented lower-case code", "\td0012345 0010", true},
      {"an indented placeholder", " ???????? 0001", true},
      {"a remark", "hold select to jump", false},
      {"an indented remark", "  hold select to jump", false},
      {".END", ".END", false},
  };
  // Of two things wrong with a cheat, the one on the first line is noted.
  {
    InMemoryExport out;
    ASSERT_EQ(exportInMemory("\"G\"\n\"c\"\n80012345 00G1\nd0012345 0001\n"
                             "\"d\"\nd0012345 0001\n80012345 00G1\n.end\n",
                             kRetroArch, &out),
              ExportStatus::Ok);
    EXPECT_EQ(
        out.notes,
        (std::vector<std::string>{
            "4: ignored d0012345 0001", "6: ignored d0012345 0001",
            "3: cheat \"c\" left out: a code line is not an 8-digit and "
            "a 4-digit hex word",
            "6: cheat \"d\" left out: a line meant as one of its codes is "
            "ignored, and without it the cheat would do something else",
            "1: game \"G\" makes no file"}));
  }
  for (const Case& c : cases) {
    const std::string list = std::string("\"Game\"\n\"Moon jump\"\n") +
                             c.ignored + "\n80012346 0200\n\"Other\"\n" +
                             "80012348 0001\n.end\n";
    for (const ExportFormatRow& row : kExportFormats) {
      const CheatFileFormat* format = &row.writer();
      if (format->filesOf() != FilesOf::EachGame) continue;
      InMemoryExport out;
      ASSERT_EQ(exportInMemory(list, *format, &out), ExportStatus::Ok);
      const std::string leftOut =
          "3: cheat \"Moon jump\" left out: a line meant as one of its codes "
          "is ignored, and without it the cheat would do something else";
      const bool noted = std::find(out.notes.begin(), out.notes.end(),
                                   leftOut) != out.notes.end();
      EXPECT_EQ(noted, c.leftOut) << c.name;
      const ReadFile read =
          readBack(*format, out.files[fileNamed(*format, "Game")]);
      EXPECT_TRUE(read.problems.empty()) << c.name;
      std::vector<std::string> names;
      for (const ReadCheat& cheat : read.cheats) names.push_back(cheat.name);
      const std::vector<std::string> expected =
          c.leftOut ? std::vector<std::string>{"Other"}
                    : std::vector<std::string>{"Moon jump", "Other"};
      EXPECT_EQ(names, expected) << c.name;
    }
  }
}

// Code lines and cheats before any title belong to a game named after the
// list, up to its .end; a game whose title leaves no name takes that name
// too, and codes straight after a title make a cheat with no description.
TEST(CheatExportTest, GamesWithoutTitles) {
  const std::string list =
      "80012345 0001\n\"Second\"\n80012345 0002\n.end\n"
      "\"..\"\n80012345 0003\n.end\n\"G\"\n80012345 0004\n";
  InMemoryExport out;
  ASSERT_EQ(exportInMemory(list, kDuckStation, &out, 4096, "my codes.txt",
                           "my codes"),
            ExportStatus::Ok);
  EXPECT_EQ(out.order, (std::vector<std::string>{"my codes.cht",
                                                 "my codes (2).cht", "G.cht"}));
  const ReadFile first = readDuckStation(out.files["my codes.cht"]);
  EXPECT_EQ(first.cheats,
            (std::vector<ReadCheat>{{"Cheat 1", {"80012345 0001"}, ""},
                                    {"Second", {"80012345 0002"}, ""}}));
  EXPECT_EQ(out.files["G.cht"].substr(0, 35),
            "# made by merivane from my codes.tx");
  // The last game needs no .end.
  EXPECT_EQ(readDuckStation(out.files["G.cht"]).cheats.size(), 1u);
}

TEST(CheatExportTest, FailuresOfFilesReachTheCaller) {
  const std::string list =
      "\"G\"\n\"c\"\n80012345 0001\n.end\n\"H\"\n"
      "\"d\"\n80012345 0001\n";
  InMemoryExport cantCreate;
  cantCreate.failCreate = true;
  EXPECT_EQ(exportInMemory(list, kRetroArch, &cantCreate),
            ExportStatus::CantCreate);
  InMemoryExport cantWrite;
  cantWrite.failWrite = true;
  EXPECT_EQ(exportInMemory(list, kRetroArch, &cantWrite),
            ExportStatus::CantWrite);
  EXPECT_TRUE(cantWrite.written.empty());
  // A read failure writes nothing of the game still open.
  InMemoryExport readFails;
  StringSource source(list);
  source.forceErrorAt(45);
  std::vector<char> storage(TextLineReader::storageFor(16));
  TextLineReader reader(&source, storage.data(), storage.size());
  FileNames names;
  CheatExport exporter(&kRetroArch, "l", "l", &names, &readFails, &readFails);
  EXPECT_EQ(exportList(&reader, &exporter), ExportStatus::ReadError);
  EXPECT_EQ(readFails.order, std::vector<std::string>{"G.cht"});
}

// The PSEMU cheat file that an export converts on its way is the one the
// conversion writes, whole and closed, and a failure to take it is the
// export's.
TEST(CheatExportTest, TheConvertedFileGoesToTheCallersSink) {
  const std::string lists[] = {"", "  80012345 0063\n", kExampleList,
                               "\"G\"\n\"c\"\n80012345 0001\n.end\n"};
  for (const std::string& list : lists) {
    StringSource converting(list);
    StringSink converted;
    std::vector<char> read(TextLineReader::storageFor(64));
    std::vector<char> write(TextLineWriter::storageFor(64));
    ASSERT_EQ(
        convertStreams(&converting, &converted,
                       {read.data(), read.size(), write.data(), write.size()}),
        RunStatus::Converted);

    InMemoryExport files;
    StringSource source(list);
    TextLineReader reader(&source, read.data(), read.size());
    FileNames names;
    CheatExport exporter(&kRetroArch, "l", "l", &names, &files, &files);
    StringSink sink;
    EXPECT_EQ(exportList(&reader, &exporter, &sink), ExportStatus::Ok);
    EXPECT_EQ(sink.contents(), converted.contents());
    EXPECT_TRUE(sink.closed());
  }
  StringSource source(kExampleList);
  std::vector<char> read(TextLineReader::storageFor(64));
  TextLineReader reader(&source, read.data(), read.size());
  InMemoryExport files;
  FileNames names;
  CheatExport exporter(&kRetroArch, "l", "l", &names, &files, &files);
  StringSink failing;
  failing.forceCloseError();
  EXPECT_EQ(exportList(&reader, &exporter, &failing), ExportStatus::CantWrite);
}

// An export's failure is the command line's, with its message and exit
// status.
TEST(CheatExportTest, StatusesOfTheCommandLine) {
  const struct {
    ExportStatus status;
    RunStatus run;
    int exitStatus;
  } cases[] = {
      {ExportStatus::Ok, RunStatus::Converted, 0},
      {ExportStatus::ReadError, RunStatus::CantRead, 4},
      {ExportStatus::CantCreate, RunStatus::CantCreate, 3},
      {ExportStatus::CantWrite, RunStatus::CantWrite, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runStatusOf(c.status), c.run);
    EXPECT_EQ(outcomeOf(runStatusOf(c.status)).exitStatus, c.exitStatus);
  }
}

TEST(CheatExportTest, TheBundledExample) {
  const std::string list = kExampleList;
  ASSERT_FALSE(list.empty());
  for (const ExportFormatRow& row : kExportFormats) {
    const CheatFileFormat* format = &row.writer();
    if (format->filesOf() != FilesOf::EachGame) continue;
    SCOPED_TRACE(row.name);
    InMemoryExport out;
    ASSERT_EQ(exportInMemory(list, *format, &out, 4096, "example.txt"),
              ExportStatus::Ok);
    EXPECT_TRUE(out.notes.empty());
    EXPECT_EQ(out.order, (std::vector<std::string>{
                             fileNamed(*format, "Harbour Racer 2 (PAL)"),
                             fileNamed(*format, "Starfall Knights"),
                             fileNamed(*format, "Tiny Tanks Deluxe")}));
    const ReadFile racer = readBack(
        *format, out.files[fileNamed(*format, "Harbour Racer 2 (PAL)")]);
    EXPECT_TRUE(racer.problems.empty());
    EXPECT_EQ(
        racer.cheats,
        (std::vector<ReadCheat>{
            {"Infinite Credits", {"8009C4A8 0063"}, ""},
            {"Always First Place", {"800A1B3C 0001", "800A1B3E 0000"}, ""},
            {"All Tracks Open",
             {"D00B2210 0000", "800B2214 FFFF", "800B2216 00FF"},
             ""}}));
    for (const auto& [name, file] : out.files) {
      const ReadFile read = readBack(*format, file);
      EXPECT_TRUE(read.problems.empty()) << name << ": " << read.problems[0];
    }
    const ReadFile knights =
        readBack(*format, out.files[fileNamed(*format, "Starfall Knights")]);
    ASSERT_EQ(knights.cheats.size(), 4u);
    EXPECT_EQ(knights.cheats[3].name,
              "Walk Through Walls and Skip Every Random Battle While the "
              "Select Button Is Held");
  }
}

// A list copied from a web page often begins with prose that the grammar
// takes for a code line ("2 players" begins with a hex digit): the export
// notes it and keeps the title after it a title.  A line of a code's shape
// is a code, and a shapeless one in a cheat is still that cheat's bad code
// line.
TEST(CheatExportTest, ProseThatBeginsWithAHexDigitChangesNothing) {
  const struct {
    std::string before;  // the lines before the example's own
    std::vector<std::string> notes;
    std::vector<std::string> order;
  } cases[] = {
      {"Codes for my games\n",
       {"1: ignored Codes for my games"},
       {"Harbour Racer 2 (PAL).cht", "Starfall Knights.cht",
        "Tiny Tanks Deluxe.cht"}},
      {"2 players\nBest of 2024\n",
       {"1: ignored 2 players", "2: ignored Best of 2024"},
       {"Harbour Racer 2 (PAL).cht", "Starfall Knights.cht",
        "Tiny Tanks Deluxe.cht"}},
      // A code's shape: the codes before any title make a game of the
      // list's name, and the title after them is a cheat of it.
      {"80012345 0001\n",
       {"5: cheat \"Harbour Racer 2 (PAL)\" left out: it has no code line"},
       {"example.cht", "Starfall Knights.cht", "Tiny Tanks Deluxe.cht"}},
      {"8001234G 0001\n",
       {"1: ignored 8001234G 0001"},
       {"Harbour Racer 2 (PAL).cht", "Starfall Knights.cht",
        "Tiny Tanks Deluxe.cht"}},
      {"800123456 0001\n",
       {"1: cheat \"Cheat 1\" left out: a code line is not an 8-digit and a "
        "4-digit hex word",
        "5: cheat \"Harbour Racer 2 (PAL)\" left out: it has no code line"},
       {"example.cht", "Starfall Knights.cht", "Tiny Tanks Deluxe.cht"}},
  };
  for (const auto& c : cases) {
    InMemoryExport out;
    ASSERT_EQ(exportInMemory(c.before + kExampleList, kRetroArch, &out, 4096,
                             "example.txt", "example"),
              ExportStatus::Ok);
    EXPECT_EQ(out.notes, c.notes) << c.before;
    EXPECT_EQ(out.order, c.order) << c.before;
  }
  // Inside a cheat, a shapeless line is still a bad code line of it.
  InMemoryExport out;
  ASSERT_EQ(exportInMemory("\"G\"\n\"c\"\n8001 1\n\"d\"\n80012345 0001\n",
                           kRetroArch, &out),
            ExportStatus::Ok);
  EXPECT_EQ(out.notes, (std::vector<std::string>{
                           "3: cheat \"c\" left out: a code line is not an "
                           "8-digit and a 4-digit hex word"}));
  EXPECT_EQ(out.order, std::vector<std::string>{"G.cht"});
}

// A round trip: random games of random cheats written as a code list,
// exported in every format, read back by the emulators' rules, and
// compared with what was made.
std::string randomHex(std::mt19937& rng, int digits) {
  std::string hex;
  for (int i = 0; i < digits; ++i) hex += "0123456789ABCDEFabcdef"[rng() % 22];
  return hex;
}

TEST(CheatExportTest, RoundTripOfRandomLists) {
  std::mt19937 rng(24122026);
  const char* const kWords[] = {
      "Infinite",          "Health", "#1", "Max;", "\\", "]", "Pok\xE9mon",
      "\xC3\xA9t\xC3\xA9", "",       "[x]"};
  for (int round = 0; round < 300; ++round) {
    std::vector<std::pair<std::string, std::vector<MadeCheat>>> games;
    std::string list;
    const bool crlf = rng() % 2;
    const auto end = [&] { return crlf ? "\r\n" : "\n"; };
    for (int g = rng() % 5; g >= 0; --g) {
      std::string title = "Game " + std::to_string(rng() % 4);
      if (rng() % 8 == 0) title = "../" + title;
      list += "\"" + title + "\" (remark)" + end();
      std::vector<MadeCheat> cheats;
      for (int c = rng() % 6; c >= 0; --c) {
        MadeCheat cheat;
        for (int w = rng() % 4; w > 0; --w) {
          cheat.description += kWords[rng() % std::size(kWords)];
          if (w > 1) cheat.description += ' ';
        }
        list += "\"" + cheat.description + "\"" + end();
        if (rng() % 4 == 0) list += "# note" + std::string(end());
        for (int n = 1 + rng() % (rng() % 10 == 0 ? 40 : 4); n > 0; --n) {
          std::string code = randomHex(rng, 8);
          code[0] = "0123456789ABCDEF"[rng() % 16];
          code += rng() % 2 ? " " : "\t";
          std::string value = randomHex(rng, 4);
          if (rng() % 30 == 0 && !cheat.chosen) {
            value.replace(rng() % 3, 2, "??");
            cheat.chosen = true;
          }
          code += value;
          if (rng() % 40 == 0) {
            code += "x";
            cheat.bad = true;
          }
          list += code + end();
          cheat.codes.push_back(testing_support::asCode(code));
        }
        cheats.push_back(cheat);
      }
      list += ".end" + std::string(end());
      games.emplace_back(title, cheats);
    }
    for (const ExportFormatRow& row : kExportFormats) {
      const CheatFileFormat& format = row.writer();
      const TestFormat* test = testFormatOf(row);
      ASSERT_NE(test, nullptr) << row.name;
      const bool eachGame = format.filesOf() == FilesOf::EachGame;
      InMemoryExport out;
      ASSERT_EQ(exportInMemory(list, format, &out, 1 + rng() % 5000),
                ExportStatus::Ok);
      // What each file should hold: the code lines of the cheats the
      // format holds, each cheat's ended by a "|".
      std::vector<std::vector<std::string>> files(eachGame ? 0 : 1);
      for (const auto& [title, cheats] : games) {
        std::vector<std::string> codes;
        for (const MadeCheat& cheat : cheats) {
          if (!test->holds(cheat)) continue;
          for (const std::string& code : cheat.codes) codes.push_back(code);
          codes.push_back("|");
        }
        if (!eachGame) {
          files[0].insert(files[0].end(), codes.begin(), codes.end());
        } else if (!codes.empty()) {
          files.push_back(codes);
        }
      }
      ASSERT_EQ(out.order.size(), files.size()) << row.name << "\n" << list;
      for (std::size_t file = 0; file < files.size(); ++file) {
        const std::string& name = out.order[file];
        ASSERT_EQ(name.find('/'), std::string::npos);
        const ReadFile read = test->read(out.files[name]);
        ASSERT_TRUE(read.problems.empty())
            << row.name << " " << name << ": " << read.problems[0] << "\n"
            << out.files[name];
        std::vector<std::string> readCodes;
        std::set<std::string> names;
        for (const ReadCheat& cheat : read.cheats) {
          // merivane's own file keeps an empty description as it is.
          if (eachGame) {
            ASSERT_FALSE(cheat.name.empty()) << row.name;
          }
          if (&format == &kDuckStation) {
            ASSERT_TRUE(names.insert(cheat.name).second);
          }
          for (const std::string& code : cheat.codes) readCodes.push_back(code);
          readCodes.push_back("|");
        }
        ASSERT_EQ(readCodes, files[file]) << row.name << "\n"
                                          << out.files[name];
      }
    }
  }
}

}  // namespace
}  // namespace merivane
