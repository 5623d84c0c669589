#include "export/cheat_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "export/test_cheat_file_readers.h"
#include "export/duckstation_file.h"
#include "export/retroarch_file.h"
#include "run/run.h"
#include "example_list.h"
#include "textfile/memory_stream.h"

namespace merivane {
namespace {

using testing_support::exportInMemory;
using testing_support::InMemoryExport;
using testing_support::ReadCheat;
using testing_support::readDuckStation;
using testing_support::ReadFile;
using testing_support::readRetroArch;

const RetroArchFile kRetroArch;
const DuckStationFile kDuckStation;

ReadFile readBack(const CheatFileFormat& format, const std::string& file) {
  return &format == &kRetroArch ? readRetroArch(file) : readDuckStation(file);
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
// out whole, in both formats.  Other ignored lines leave it as it is.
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
    for (const CheatFileFormat* format :
         {static_cast<const CheatFileFormat*>(&kRetroArch),
          static_cast<const CheatFileFormat*>(&kDuckStation)}) {
      InMemoryExport out;
      ASSERT_EQ(exportInMemory(list, *format, &out), ExportStatus::Ok);
      const std::string leftOut =
          "3: cheat \"Moon jump\" left out: a line meant as one of its codes "
          "is ignored, and without it the cheat would do something else";
      const bool noted = std::find(out.notes.begin(), out.notes.end(),
                                   leftOut) != out.notes.end();
      EXPECT_EQ(noted, c.leftOut) << c.name;
      const ReadFile read = readBack(*format, out.files["Game.cht"]);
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

TEST(CheatExportTest, TheBundledExample) {
  const std::string list = kExampleList;
  ASSERT_FALSE(list.empty());
  for (const CheatFileFormat* format :
       std::initializer_list<const CheatFileFormat*>{&kRetroArch,
                                                     &kDuckStation}) {
    InMemoryExport out;
    ASSERT_EQ(exportInMemory(list, *format, &out, 4096, "example.txt"),
              ExportStatus::Ok);
    EXPECT_TRUE(out.notes.empty());
    EXPECT_EQ(out.order, (std::vector<std::string>{"Harbour Racer 2 (PAL).cht",
                                                   "Starfall Knights.cht",
                                                   "Tiny Tanks Deluxe.cht"}));
    const ReadFile racer =
        readBack(*format, out.files["Harbour Racer 2 (PAL).cht"]);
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
    EXPECT_EQ(
        readBack(*format, out.files["Starfall Knights.cht"]).cheats[3].name,
        "Walk Through Walls and Skip Every Random Battle While the "
        "Select Button Is Held");
  }
}

// A round trip: random games of random cheats written as a code list,
// exported, read back by the emulators' rules, and compared with what was
// made.
struct MadeCheat {
  std::string description;         // as in the list
  std::vector<std::string> codes;  // as in the list
  bool bad = false;                // a code line that is no two hex words
  bool chosen = false;             // a value with one run of ?
};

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
          cheat.codes.push_back(
              testing_support::upper(code.substr(0, 8) + " " + value));
        }
        cheats.push_back(cheat);
      }
      list += ".end" + std::string(end());
      games.emplace_back(title, cheats);
    }
    for (const CheatFileFormat* format :
         std::initializer_list<const CheatFileFormat*>{&kRetroArch,
                                                       &kDuckStation}) {
      const bool retroArch = format == &kRetroArch;
      InMemoryExport out;
      ASSERT_EQ(exportInMemory(list, *format, &out, 1 + rng() % 5000),
                ExportStatus::Ok);
      std::size_t file = 0;
      for (const auto& [title, cheats] : games) {
        std::vector<std::string> codes;
        for (const MadeCheat& cheat : cheats) {
          const bool kept = !cheat.bad && !(retroArch && cheat.chosen) &&
                            !(retroArch && cheat.codes.size() > 32);
          if (!kept) continue;
          for (const std::string& code : cheat.codes) codes.push_back(code);
          codes.push_back("|");
        }
        if (codes.empty()) continue;
        ASSERT_LT(file, out.order.size()) << list;
        const std::string& name = out.order[file++];
        ASSERT_EQ(name.find('/'), std::string::npos);
        const ReadFile read = readBack(*format, out.files[name]);
        ASSERT_TRUE(read.problems.empty())
            << name << ": " << read.problems[0] << "\n"
            << out.files[name];
        std::vector<std::string> readCodes;
        std::set<std::string> names;
        for (const ReadCheat& cheat : read.cheats) {
          ASSERT_FALSE(cheat.name.empty());
          if (!retroArch) {
            ASSERT_TRUE(names.insert(cheat.name).second);
          }
          for (const std::string& code : cheat.codes) readCodes.push_back(code);
          readCodes.push_back("|");
        }
        ASSERT_EQ(readCodes, codes) << out.files[name];
      }
      ASSERT_EQ(file, out.order.size());
    }
  }
}

}  // namespace
}  // namespace merivane
