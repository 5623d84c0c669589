/*
 * Feeds text held in memory to exportInput and compares the status, the files and the two lists of
 * notes that come out. Nearly every test goes through exportText, which sets up fresh state for
 * each call, and reads the files back with the test readers of testing_support. Fixed tables pin
 * exact names, bytes and notes, while the later tests send generated files through the formats.
 * The generators draw from a seeded std::mt19937, and their tests also count what was written, so
 * that they cannot pass by skipping everything.
 */
#include "export/input_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "example_list.h"
#include "export/export_formats.h"
#include "export/test_cheat_file_readers.h"
#include "export/test_read_support.h"
#include "textfile/memory_stream.h"

namespace merivane {
namespace {

using testing_support::CollectedNotes;
using testing_support::exportInMemory;
using testing_support::InMemoryExport;
using testing_support::ReadCheat;
using testing_support::readDuckStation;
using testing_support::readRetroArch;
using testing_support::writerNamed;

const CheatFileFormat& kRetroArch = retroArchFormat();
const CheatFileFormat& kDuckStation = duckStationFormat();

// What one call gave. Notes are kept in two lists, as exportInput reports them: readNotes has
// those of the detection, the reader and the check of code types, and out.notes those of the
// exporter, such as a value that the format cannot hold.
struct Exported {
  InputStatus status = InputStatus::Exported;
  InMemoryExport out;
  std::vector<std::string> readNotes;
};

// With the default request the format is told from the text and no engine is chosen. The FileNames
// object is new for each call, so a name used by an earlier export cannot change this one, and
// result.out takes both the files and the export's notes.
Exported exportText(std::string_view text, const CheatFileFormat& format,
                    std::string_view inputName = "in.cht",
                    const InputRequest& request = {}) {
  Exported result;
  StringSource source(text);
  std::vector<char> storage(TextLineReader::storageFor(4096));
  FileNames names;
  CollectedNotes notes;
  result.status =
      exportInput(&source, inputName, request, &format, storage.data(),
                  storage.size(), &names, &result.out, &result.out, &notes);
  result.readNotes = notes.notes;
  return result;
}

// A file written, read back by our reader, written again: the same bytes.
TEST(InputExportTest, RoundTripsThroughTheWriters) {
  for (const CheatFileFormat* format :
       std::initializer_list<const CheatFileFormat*>{&kRetroArch,
                                                     &kDuckStation}) {
    InMemoryExport first;
    ASSERT_EQ(exportInMemory(kExampleList, *format, &first, 4096, "example.txt",
                             "example"),
              ExportStatus::Ok);
    // The example list makes three files, and each is then put through exportInput as an input of
    // its own.
    ASSERT_EQ(first.files.size(), 3u);
    for (const auto& [name, file] : first.files) {
      // The input's name has to be the one of the first export: the writers can put it into a line
      // at the top ("made by merivane from ..."), and another name would break the comparison of
      // bytes. The output is named after this input, so each of the three files comes back as
      // example.cht.
      const Exported again = exportText(file, *format, "example.txt");
      ASSERT_EQ(again.status, InputStatus::Exported) << name;
      EXPECT_TRUE(again.readNotes.empty()) << name;
      EXPECT_TRUE(again.out.notes.empty()) << name;
      ASSERT_EQ(again.out.files.size(), 1u) << name;
      EXPECT_EQ(again.out.files.begin()->first, "example.cht");
      EXPECT_EQ(again.out.files.begin()->second, file) << name;
    }
  }
}

// Each format's file comes out as the same cheats, whichever writer, with
// the format told from the content.
TEST(InputExportTest, EveryFormatToEveryWriter) {
  const std::vector<ReadCheat> cheats = {
      {"Infinite Credits", {"8009C4A8 0063"}, ""},
      {"Always First Place", {"800A1B3C 0001", "800A1B3E 0000"}, ""}};
  // The code list calls its game "in", so its file is in.cht, the name that the other inputs get
  // from their own file name and that the lookups below use. The RetroArch text uses '+' in both
  // of its roles: between address and value in "8009C4A8+0063", and between two code lines in the
  // second cheat.
  const std::string files[] = {
      // RetroArch
      "cheats = 2\ncheat0_desc = \"Infinite Credits\"\n"
      "cheat0_code = \"8009C4A8+0063\"\ncheat0_enable = true\n"
      "cheat1_desc = \"Always First Place\"\n"
      "cheat1_code = \"800A1B3C 0001+800A1B3E 0000\"\n",
      // DuckStation
      "[Infinite Credits]\nType = Gameshark\n8009C4A8 0063\n"
      "[Always First Place]\n800A1B3C 0001\n800A1B3E 0000\n",
      // PCSX-R
      "[*Infinite Credits]\n8009C4A8 0063\n[Always First Place]\n"
      "800A1B3C 0001\n800A1B3E 0000\n",
      // ePSXe
      "#Infinite Credits\n8009C4A8 0063\n#Always First Place\n"
      "800A1B3C 0001\n800A1B3E 0000\n",
      // A code list
      "\"in\"\n\"Infinite Credits\"\n8009C4A8 0063\n\"Always First Place\"\n"
      "800A1B3C 0001\n800A1B3E 0000\n.end\n",
  };
  for (const std::string& file : files) {
    const Exported retro = exportText(file, kRetroArch);
    ASSERT_EQ(retro.status, InputStatus::Exported) << file;
    // RetroArch keeps which cheats are on in the file they come from.
    std::vector<ReadCheat> on = cheats;
    // RetroArch's input marks the first cheat with "true" and PCSX-R's with "[*". The other three
    // inputs have neither text, so there the cheat is expected to be off.
    on[0].enabled = file.find("true") != std::string::npos ||
                    file.find("[*") != std::string::npos;
    EXPECT_EQ(readRetroArch(retro.out.files.at("in.cht")).cheats, on) << file;
    // Compared with the plain list, not with |on|: the DuckStation file gives the same cheats
    // whether or not the input had one switched on.
    const Exported duck = exportText(file, kDuckStation);
    EXPECT_EQ(readDuckStation(duck.out.files.at("in.cht")).cheats, cheats)
        << file;
  }
}

TEST(InputExportTest, TextAsTheWritersHoldIt) {
  // A quote in a description, Windows-1252 text, CR LF.
  const Exported retro = exportText(
      "cheats = 1\r\ncheat0_desc = \"Caf\xE9 \"\r\n"
      "cheat0_code = \"80000000 0001\"\r\n",
      kRetroArch);
  EXPECT_EQ(readRetroArch(retro.out.files.at("in.cht")).cheats[0].name,
            "Caf\xC3\xA9");
  // Both encodings stand in one line: the lone byte E0 is taken as Windows-1252 and becomes C3 A0,
  // while C3 A9 is already UTF-8 and must not be converted again. The double quotes turn into
  // single ones because RetroArch's description is itself written between double quotes.
  const Exported duck = exportText(
      "[Say \"Hi\" \xE0 la Caf\xC3\xA9]\r\n80000000 0001\r\n", kRetroArch);
  EXPECT_EQ(readRetroArch(duck.out.files.at("in.cht")).cheats[0].name,
            "Say 'Hi' \xC3\xA0 la Caf\xC3\xA9");
}

TEST(InputExportTest, TheNameOfTheFile) {
  // The title keeps its region but not the year and maker after it, which is why "(USA)" ends the
  // expected names below.
  const std::string database =
      "; [ Resident Evil - Director's Cut (USA) (1997) (Capcom) {SLUS-00551} "
      "<RE> ]\n[a]\nType = Gameshark\n80000000 0001\n";
  // A name given by the user normally replaces the title. The third case is the exception: an
  // input already named by serial and hash keeps that name for DuckStation even though "Mine" is
  // asked for.
  InputRequest named;
  named.nameOption = "Mine";
  // Each format finds a game's file as its row says: by its title, or
  // by the serial the input is named after.
  const struct {
    std::string_view input;
    const char* format;
    const InputRequest* request;
    const char* file;
  } cases[] = {
      {"codes.cht", "duckstation", nullptr,
       "Resident Evil - Director's Cut (USA).cht"},
      {"codes.cht", "duckstation", &named, "Mine.cht"},
      {"SLUS-00594_E0562CA25BF7F417.cht", "duckstation", &named,
       "SLUS-00594_E0562CA25BF7F417.cht"},
      {"SLUS-00551.cht", "epsxe", nullptr, "SLUS_005.51.txt"},
      {"SLUS-00551.cht", "retroarch", nullptr,
       "Resident Evil - Director's Cut (USA).cht"},
      {"SLUS-00551.cht", "pcsxr", &named, "Mine.cht"},
  };
  for (const auto& c : cases) {
    const Exported out =
        exportText(database, writerNamed(c.format), c.input,
                   c.request != nullptr ? *c.request : InputRequest());
    // Comparing the whole order list also proves that exactly one file was made. For ePSXe the
    // serial of the input's name is respelled, SLUS-00551 becoming SLUS_005.51, and the extension
    // is txt.
    EXPECT_EQ(out.out.order, std::vector<std::string>{c.file})
        << c.input << " " << c.format;
  }
}

TEST(InputExportTest, AFileOfNoFormatWritesNothing) {
  const Exported out =
      exportText("Hello there\n2 players\n", kRetroArch, "notes.txt");
  EXPECT_EQ(out.status, InputStatus::NoFormat);
  EXPECT_TRUE(out.out.files.empty());
  // The leading 0 is the line number that exportInput passes for a note about the input as a
  // whole, since no single line is to blame.
  EXPECT_EQ(out.readNotes,
            std::vector<std::string>{
                "0: no line of it is in a format that is read (codelist, "
                "retroarch, duckstation, pcsxr, epsxe): nothing is written"});
}

TEST(InputExportTest, FromForcesTheFormatAndUnsureDetectionIsNoted) {
  // A name in brackets and a code line fit both DuckStation and PCSX-R, so the detection has to
  // choose and says so. With a "Type =" line, as in the test of file names above, the text would
  // not be this ambiguous.
  const std::string file = "[a]\n80000000 0001\n";
  const Exported guessed = exportText(file, kRetroArch);
  EXPECT_EQ(guessed.readNotes,
            std::vector<std::string>{
                "0: read as DuckStation's file; it could be PCSX-R's file too: "
                "--from=pcsxr reads it so"});
  InputRequest pcsxr;
  pcsxr.fromGiven = true;
  pcsxr.from = InputFormat::Pcsxr;
  const Exported forced = exportText(file, kRetroArch, "in.cht", pcsxr);
  EXPECT_TRUE(forced.readNotes.empty());
  EXPECT_EQ(forced.out.order, std::vector<std::string>{"in.cht"});
  // With --from, no look ahead: all of a long file is read.
  std::string longFile;
  while (longFile.size() < 2 * kDetectionBytes) {
    longFile += "[a]\n80000000 0001\n";
  }
  // This cheat starts beyond 2 * kDetectionBytes, so finding it proves that reading went on past
  // the buffer for the first bytes. The star is PCSX-R's mark for a cheat that is on; it is
  // missing from the expected "[last]", which shows that the text was read as PCSX-R's and not as
  // a DuckStation name.
  longFile += "[*last]\n80000000 0002\n";
  const Exported whole = exportText(longFile, kDuckStation, "in.cht", pcsxr);
  EXPECT_NE(whole.out.files.at("in.cht").find("[last]"), std::string::npos);
  // Read as ePSXe's, the name line is none of its lines, and the code
  // line after it makes a cheat with no name.
  InputRequest epsxe;
  epsxe.fromGiven = true;
  epsxe.from = InputFormat::Epsxe;
  const Exported wrong = exportText(file, kRetroArch, "in.cht", epsxe);
  EXPECT_EQ(wrong.readNotes,
            std::vector<std::string>{
                "1: line ignored: it is none of the format's lines"});
  EXPECT_EQ(readRetroArch(wrong.out.files.at("in.cht")).cheats,
            (std::vector<ReadCheat>{{"Cheat 1", {"80000000 0001"}, ""}}));
}

TEST(InputExportTest, CheatsOfTypesACoreDoesNotRunAreNotedOrLeftOut) {
  const std::string file =
      "[Invincibility]\nType = Gameshark\n80012345 0001\n"
      "A7012345 0000FFFF\n"
      "[Joker]\nD4000000 0001\n80000000 0001\n[Plain]\n80000000 0002\n";
  // For RetroArch's cores, by default: the cheat is written, with its note;
  // the 8-digit value is what Beetle PSX and PCSX-ReARMed cannot read.
  const Exported out = exportText(file, kRetroArch);
  // The type check reports to the notes of the reading, and the limit on values to those of the
  // export, so the two cheats end up in different lists.
  EXPECT_EQ(out.readNotes,
            std::vector<std::string>{
                "5: cheat \"Joker\": code type D4 (button joker) is not run by "
                "Beetle PSX; PCSX-ReARMed and SwanStation run it"});
  EXPECT_EQ(out.out.notes,
            std::vector<std::string>{
                "4: cheat \"Invincibility\" left out: a value of 8 digits, "
                "which Beetle PSX and PCSX-ReARMed do not read"});
  EXPECT_EQ(
      readRetroArch(out.out.files.at("in.cht")).cheats,
      (std::vector<ReadCheat>{{"Joker", {"D4000000 0001", "80000000 0001"}, ""},
                              {"Plain", {"80000000 0002"}, ""}}));
  // With the engines chosen, such a cheat is left out.
  InputRequest beetle;
  beetle.targets = kBeetlePsxEngine;
  const Exported forBeetle = exportText(file, kRetroArch, "in.cht", beetle);
  EXPECT_EQ(forBeetle.readNotes,
            std::vector<std::string>{
                "5: cheat \"Joker\" left out: code type D4 (button joker) is "
                "not run by Beetle PSX; PCSX-ReARMed, DuckStation and "
                "SwanStation run it"});
  // Invincibility is missing here too, though not for its code type: the RetroArch format still
  // cannot hold its 8-digit value, whichever engines are chosen.
  EXPECT_EQ(readRetroArch(forBeetle.out.files.at("in.cht")).cheats,
            (std::vector<ReadCheat>{{"Plain", {"80000000 0002"}, ""}}));
  // DuckStation runs them all, and reads 8-digit values.
  const Exported forDuck = exportText(file, kDuckStation);
  EXPECT_TRUE(forDuck.readNotes.empty());
  EXPECT_TRUE(forDuck.out.notes.empty());
  EXPECT_EQ(readDuckStation(forDuck.out.files.at("in.cht")).cheats[0].codes,
            (std::vector<std::string>{"80012345 0001", "A7012345 0000FFFF"}));
  // A code list is checked the same way.
  InputRequest cores;
  cores.targets = kRetroArchCores;
  const Exported list =
      exportText("\"G\"\n\"Joker\"\nD4000000 0001\n80000000 0001\n.end\n",
                 kRetroArch, "in.txt", cores);
  // The one note is that of Joker, left out because Beetle PSX does not run D4. That empties the
  // game, and the exporter then reports at the game's line, 1, that it makes no file.
  EXPECT_EQ(list.readNotes.size(), 1u);
  EXPECT_EQ(list.out.notes,
            std::vector<std::string>{"1: game \"G\" makes no file"});
}

// For each row of the table of code types, a cheat of that type, and what
// each engine chosen makes of it: written when the engine runs it, else
// left out with its note; and with none chosen, written for the format's
// engines, noted when one of them does not run it.
TEST(InputExportTest, EachCodeTypeForEachEngine) {
  // The type's byte gives the first two digits of the address and 012345 the rest, so D4 becomes
  // "D4012345". The buffer holds those 8 characters and the terminating null.
  for (const CodeType& type : kCodeTypes) {
    char address[9];
    std::snprintf(address, sizeof address, "%02X012345", type.first);
    const std::string value = type.valueDigits == 8 ? "00000001" : "0001";
    const std::string file =
        "[T]\n" + std::string(address) + " " + value + "\n";
    SCOPED_TRACE(file);
    InputRequest duckStation;
    // The format is given because this small text could be PCSX-R's file as well. The detection
    // would add a note of its own, and the counts of notes below would be off by one.
    duckStation.fromGiven = true;
    duckStation.from = InputFormat::DuckStation;
    for (const EngineName& engine : kEngineNames) {
      InputRequest request = duckStation;
      request.targets = engineBit(engine.engine);
      // DuckStation's writer is used for each engine since it holds values of 4 and of 8 digits.
      // Whether a file appears then depends on the code type alone.
      const Exported out = exportText(file, kDuckStation, "in.cht", request);
      const bool runs = (type.runs & request.targets) != 0;
      // The input has a single cheat, so leaving it out means that there is no file at all.
      EXPECT_EQ(out.out.files.size(), runs ? 1u : 0u) << engine.name;
      EXPECT_EQ(out.readNotes.size(), runs ? 0u : 1u) << engine.name;
      if (!runs) {
        EXPECT_NE(out.readNotes[0].find("cheat \"T\" left out: code type " +
                                        std::string(address, 2)),
                  std::string::npos)
            << out.readNotes[0];
      }
    }
    for (const ExportFormatRow& row : kExportFormats) {
      const Exported out =
          exportText(file, row.writer(), "in.cht", duckStation);
      // Written unless the format cannot hold its value, and then noted
      // for that alone.
      const bool holds = type.valueDigits == 4 || row.name == "duckstation";
      EXPECT_EQ(out.out.files.size(), holds ? 1u : 0u) << row.name;
      // Two notes when the value does not fit: one for the cheat left out and one for the game
      // that has no cheats left.
      EXPECT_EQ(out.out.notes.size(), holds ? 0u : 2u) << row.name;
      // The expression is nonzero when the row has at least one engine that does not run the type.
      // A row without engines gives 0, which agrees with exportInput setting no check in that
      // case. A cheat dropped for its value expects no note on its type.
      const bool noted = holds && (row.targets & ~type.runs) != 0;
      EXPECT_EQ(out.readNotes.size(), noted ? 1u : 0u) << row.name;
    }
  }
}

// One DuckStation file, with a group, options, a range, a description, an
// 8-digit value, and what each format keeps of it.
TEST(InputExportTest, WhatEachFormatKeeps) {
  const std::string file =
      "; [ Test Game (USA) (1999) (Maker) {SLUS-01234} <TG> ]\n"
      "[Weapons\\Max Ammo]\nType = Gameshark\nActivation = Manual\n"
      "Description = Every \"weapon\" full\nAuthor = Me\n"
      "Option = Full:255\nOption = Half:0x7F\n800A1B3C 00??\n"
      "[Level]\nOptionRange = 1:20\n800A1B40 00??\n"
      "[Invincibility]\nA7012345 0000FFFF\n"
      "[Plain]\n80000000 0002\n";
  const std::string madeBy = "made by merivane from in.cht\n";
  const std::string level =
      "12: cheat \"Level\" left out: a value to choose (?) is not read by ";
  const struct {
    const char* format;
    const char* name;
    std::string bytes;
    std::vector<std::string> notes;
  } cases[] = {
      {"retroarch",
       "Test Game (USA).cht",
       "# " + madeBy +
           "cheats = 3\n\n"
           "cheat0_desc = \"Weapons: Max Ammo (Full)\"\n"
           "cheat0_code = \"800A1B3C 00FF\"\ncheat0_enable = false\n\n"
           "cheat1_desc = \"Weapons: Max Ammo (Half)\"\n"
           "cheat1_code = \"800A1B3C 007F\"\ncheat1_enable = false\n\n"
           "cheat2_desc = \"Plain\"\n"
           "cheat2_code = \"80000000 0002\"\ncheat2_enable = false\n",
       {level + "RetroArch's cores",
        "14: cheat \"Invincibility\" left out: a value of 8 digits, which "
        "Beetle PSX and PCSX-ReARMed do not read"}},
      {"duckstation",
       "Test Game (USA).cht",
       "# " + madeBy +
           "\n[Weapons\\Max Ammo]\nType = Gameshark\nActivation = Manual\n"
           "Description = Every \"weapon\" full\nAuthor = Me\n"
           "Option = Full:255\nOption = Half:127\n800A1B3C 00??\n"
           "\n[Level]\nType = Gameshark\nActivation = EndFrame\n"
           "OptionRange = 1:20\n800A1B40 00??\n"
           "\n[Invincibility]\nType = Gameshark\nActivation = EndFrame\n"
           "A7012345 0000FFFF\n"
           "\n[Plain]\nType = Gameshark\nActivation = EndFrame\n"
           "80000000 0002\n",
       {}},
      {"pcsxr",
       "Test Game (USA).cht",
       "[Weapons: Max Ammo (Full)]\n800A1B3C 00FF\n"
       "[Weapons: Max Ammo (Half)]\n800A1B3C 007F\n[Plain]\n80000000 0002\n",
       {level + "PCSX-R",
        "14: cheat \"Invincibility\" left out: a value of 8 digits, which "
        "PCSX-R does not read"}},
      {"epsxe",
       "Test Game (USA).txt",
       "; " + madeBy +
           "#Weapons: Max Ammo (Full)\n800A1B3C 00FF\n"
           "#Weapons: Max Ammo (Half)\n800A1B3C 007F\n#Plain\n80000000 0002\n",
       {level + "ePSXe",
        "14: cheat \"Invincibility\" left out: a value of 8 digits, which "
        "ePSXe does not read"}},
      {"psemu",
       "Test Game (USA).cht",
       "# cheat codes coverted from Action Replay format to PSEMU format by "
       "merivane Quillet\r\n*S????????|Test Game (USA)\r\n"
       "-Weapons: Max Ammo (Full)\r\n800A1B3C 00FF\r\n--\r\n"
       "-Weapons: Max Ammo (Half)\r\n800A1B3C 007F\r\n--\r\n"
       "-Plain\r\n80000000 0002\r\n--\r\n**\r\n\r\n",
       {level + "PSEMU",
        "14: cheat \"Invincibility\" left out: a value of 8 digits, which "
        "PSEMU does not read"}},
  };
  InputRequest request;
  request.fromGiven = true;
  request.from = InputFormat::DuckStation;
  for (const auto& c : cases) {
    const CheatFileFormat& format = writerNamed(c.format);
    // Not const, because operator[] is used on the files below. If the expected name is missing,
    // it gives an empty text, and the test fails with a readable difference.
    Exported out = exportText(file, format, "in.cht", request);
    EXPECT_EQ(out.out.order, std::vector<std::string>{c.name}) << c.format;
    EXPECT_EQ(out.out.files[c.name], c.bytes) << c.format;
    EXPECT_EQ(out.out.notes, c.notes) << c.format;
    // The expected bytes are also read by the test reader of their format, so a mistake made alike
    // in the writer and in the table above would still show up as a problem.
    const testing_support::ReadFile read =
        testing_support::testFormatOf(*exportFormatNamed(c.format))
            ->read(out.out.files[c.name]);
    // GoogleTest evaluates what is streamed only when the check fails, so problems[0] is not
    // touched while the list is empty. The other checks of this form rely on the same.
    EXPECT_TRUE(read.problems.empty()) << c.format << ": " << read.problems[0];
  }
}

// Which cheats are on is kept where the format has a place for it.
TEST(InputExportTest, CheatsThatAreOn) {
  const std::string retroArch =
      "cheats = 2\ncheat0_desc = \"On\"\ncheat0_code = \"80000000 0001\"\n"
      "cheat0_enable = true\ncheat1_desc = \"Off\"\n"
      "cheat1_code = \"80000000 0002\"\ncheat1_enable = false\n";
  // ePSXe's lines look the same for a cheat that is on and one that is off, so the state is lost
  // there. RetroArch writes it as true or false, and PCSX-R as a star before the name.
  const struct {
    const char* format;
    const char* bytes;  // after the line that names the input, if any
  } cases[] = {
      {"retroarch",
       "cheats = 2\n\ncheat0_desc = \"On\"\ncheat0_code = \"80000000 0001\"\n"
       "cheat0_enable = true\n\ncheat1_desc = \"Off\"\n"
       "cheat1_code = \"80000000 0002\"\ncheat1_enable = false\n"},
      {"pcsxr", "[*On]\n80000000 0001\n[Off]\n80000000 0002\n"},
      {"epsxe", "#On\n80000000 0001\n#Off\n80000000 0002\n"},
  };
  for (const auto& c : cases) {
    const CheatFileFormat& format = writerNamed(c.format);
    const Exported out = exportText(retroArch, format);
    const std::string& bytes = out.out.files.begin()->second;
    // Without this the subtraction below could wrap around for a file that is too short, and
    // substr would throw instead of failing the test with the format's name.
    ASSERT_GE(bytes.size(), std::strlen(c.bytes)) << c.format;
    EXPECT_EQ(bytes.substr(bytes.size() - std::strlen(c.bytes)), c.bytes)
        << c.format;
  }
}

// Edge cases of names and text, in every format: the names each
// emulator reads, and no rule broken.
TEST(InputExportTest, EdgeCasesInEveryFormat) {
  // The first name has a backslash with no group before it, and has to come out without a
  // separator. The two cheats called Dup differ only by group, so formats without groups must put
  // G or H into the name to keep them apart.
  const std::string lf =
      "[\\Empty Group]\n80000000 0001\n[a]b]\n80000000 0002\n"
      "[G\\Dup]\n80000000 0003\n[H\\Dup]\n80000000 0004\n"
      "[Quote]\nDescription = Say \"hi\"\n80000000 0005\n"
      "[Caf\xE9]\n80000000 0006\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::vector<std::string> shown = {
      "Empty Group", "a]b", "G: Dup", "H: Dup", "Quote", "Caf\xC3\xA9"};
  // A name can change with the format. PCSX-R's has "a)b" for "a]b", because its names stand
  // between square brackets, and DuckStation's keeps the backslash of a group that the others show
  // as ": ".
  const struct {
    const char* format;
    std::vector<std::string> names;
  } cases[] = {
      {"retroarch", shown},
      {"duckstation",
       {"Empty Group", "a]b", "G\\Dup", "H\\Dup", "Quote", "Caf\xC3\xA9"}},
      {"pcsxr",
       {"Empty Group", "a)b", "G: Dup", "H: Dup", "Quote", "Caf\xC3\xA9"}},
      {"epsxe", shown},
      {"psemu", shown},
  };
  InputRequest request;
  request.fromGiven = true;
  request.from = InputFormat::DuckStation;
  // The same text with LF, with CR LF, and with a UTF-8 byte order mark in front. The mark must
  // not stick to the first '[', or that line would no longer be read as a name.
  for (const std::string& input : {lf, crlf, "\xEF\xBB\xBF" + lf}) {
    for (const auto& c : cases) {
      const Exported out =
          exportText(input, writerNamed(c.format), "in.cht", request);
      ASSERT_EQ(out.out.files.size(), 1u) << c.format;
      const testing_support::ReadFile read =
          testing_support::testFormatOf(*exportFormatNamed(c.format))
              ->read(out.out.files.begin()->second);
      EXPECT_TRUE(read.problems.empty())
          << c.format << ": " << read.problems[0];
      std::vector<std::string> names;
      for (const ReadCheat& cheat : read.cheats) names.push_back(cheat.name);
      EXPECT_EQ(names, c.names) << c.format;
      // An empty list here means that no reader ignored a line, whichever line ending or mark the
      // input had.
      EXPECT_TRUE(out.readNotes.empty()) << c.format << out.readNotes[0];
    }
  }
  // Two cheats of one name in a format without groups: DuckStation would
  // keep only the later, so the second is told apart.
  const Exported twice = exportText(
      "cheats = 2\ncheat0_desc = \"X\"\ncheat0_code = \"80000000 0001\"\n"
      "cheat1_desc = \"X\"\ncheat1_code = \"80000000 0002\"\n",
      kDuckStation);
  const testing_support::ReadFile read =
      readDuckStation(twice.out.files.at("in.cht"));
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.cheats,
            (std::vector<ReadCheat>{{"X", {"80000000 0001"}, ""},
                                    {"X (2)", {"80000000 0002"}, ""}}));
  // The description's quote stays where DuckStation has a place for it.
  const Exported quote = exportText(lf, kDuckStation, "in.cht", request);
  EXPECT_NE(quote.out.files.at("in.cht").find("\nDescription = Say \"hi\"\n"),
            std::string::npos);
}

// A random DuckStation file: cheats in groups, with options or a range to
// choose a value from, 8-digit values, long names and names of the bytes
// the formats treat apart.
std::string randomDuckStationFile(std::mt19937& rng) {
  // "Max HP" is in the list twice, and so is the empty group below, which makes two cheats of the
  // same full name in one file likely.
  const char* const names[] = {"Max HP", "a]b",   "Say \"x\"", "Caf\xE9",
                               "x;y#z",  "*Star", "[Tag]",     "Max HP"};
  const char* const groups[] = {"", "", "Weapons", "Items\\Rare", " "};
  std::string file = "; [ Random (USA) (2001) (Maker) {SLUS-00001} <R> ]\n";
  const int cheats = 1 + static_cast<int>(rng() % 8);
  for (int k = 0; k < cheats; ++k) {
    std::string name = names[rng() % 8];
    if (rng() % 10 == 0) name = std::string(300, 'L') + name;
    const std::string group = groups[rng() % 5];
    file += "[" + (group.empty() ? "" : group + "\\") + name + "]\n";
    file += "Type = Gameshark\n";
    if (rng() % 4 == 0) file += "Description = Hold L1 and \"Select\"\n";
    // About one cheat in twelve gets 33 to 36 lines, just over the 32 that cheatsHeld allows for
    // RetroArch; the rest get 1 to 3.
    const unsigned lines = rng() % 12 == 0 ? 33 + rng() % 4 : 1 + rng() % 3;
    // The index of the one line that has '?' digits, or |lines| when there is none. As an index it
    // is always below |lines|, so the two meanings cannot be mixed up.
    const unsigned chosen = rng() % 3 == 0 ? rng() % lines : lines;
    if (chosen != lines) {
      if (rng() % 3 == 0) {
        file += "OptionRange = 0:200\n";
      } else {
        for (unsigned o = 0, n = 1 + rng() % 3; o < n; ++o) {
          file += "Option = Pick " + std::to_string(o) + ":" +
                  std::to_string(rng() % 256) + "\n";
        }
      }
    }
    for (unsigned i = 0; i < lines; ++i) {
      const bool wide = rng() % 6 == 0;
      char line[32];
      // The remainder is at most FFFFFF, so six digits are enough. The longest line is 8 + 1 + 8 =
      // 17 characters, well within the buffer.
      std::snprintf(line, sizeof line, "%s%06X %s", wide ? "90" : "80",
                    static_cast<unsigned>(rng() % 0x1000000),
                    i == chosen ? (wide ? "000000??" : "00??")
                    : wide      ? "0000FFFF"
                                : "0063");
      file += std::string(line) + "\n";
    }
  }
  return file;
}

// The code lines of each cheat of |read|.
std::vector<std::vector<std::string>> codesOf(
    const testing_support::ReadFile& read) {
  // Names are left aside on purpose: formats spell groups and options differently, while the code
  // lines must survive unchanged.
  std::vector<std::vector<std::string>> codes;
  for (const ReadCheat& cheat : read.cheats) codes.push_back(cheat.codes);
  return codes;
}

// Whether |written| is |source| with its '?' digits, if any, chosen.
bool sameCodes(const std::vector<std::string>& written,
               const std::vector<std::string>& source) {
  if (written.size() != source.size()) return false;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i].size() != source[i].size()) return false;
    for (std::size_t j = 0; j < written[i].size(); ++j) {
      if (written[i][j] != source[i][j] && source[i][j] != '?') return false;
    }
  }
  return true;
}

// How many cheats the format |to| makes of |cheat|, by the emulators'
// rules (formats.md): none of one it cannot hold, one of each option of a
// value to choose where it offers no choice.
std::size_t cheatsHeld(const ReadCheat& cheat, std::string_view to) {
  const bool duck = to == "duckstation";
  std::size_t made = 1;
  for (const std::string& code : cheat.codes) {
    // 8 digits, a space and 4 digits make 13 characters, so any other length is a longer value,
    // which only DuckStation holds.
    if (code.size() != 13 && !duck) return 0;
    if (code.find('?') != std::string::npos && !duck) {
      // A cheat with two options counts as 2. One with '?' digits but no listed option, as with a
      // range, counts as 0, just as Level is left out above.
      made = cheat.options.size();
    }
  }
  if (cheat.codes.size() > 32 && to == "retroarch") return 0;
  return made;
}

// Every readable format to every other and back: each cheat that both
// hold comes back with its code lines byte for byte; a format read and
// written again gives its own bytes.
TEST(InputExportTest, RoundTripsOfRandomFilesBetweenEveryFormat) {
  // PSEMU is missing because it is written but is not one of the formats that can be read, so
  // there would be no way back from it.
  const struct {
    const char* name;
    InputFormat from;
  } formats[] = {{"retroarch", InputFormat::RetroArch},
                 {"duckstation", InputFormat::DuckStation},
                 {"pcsxr", InputFormat::Pcsxr},
                 {"epsxe", InputFormat::Epsxe}};
  std::mt19937 rng(1312027);
  // Counts the cheats that came through, because the two |continue| statements below could
  // otherwise hide a writer that leaves out everything.
  std::size_t kept = 0;
  for (int round = 0; round < 150; ++round) {
    const std::string source = randomDuckStationFile(rng);
    for (const auto& a : formats) {
      InputRequest fromSource;
      fromSource.fromGiven = true;
      fromSource.from = InputFormat::DuckStation;
      InputRequest fromA;
      fromA.fromGiven = true;
      fromA.from = a.from;
      const CheatFileFormat& writerA = writerNamed(a.name);
      const auto& readA =
          testing_support::testFormatOf(*exportFormatNamed(a.name))->read;
      const Exported first = exportText(source, writerA, "in.cht", fromSource);
      // Every cheat of the source may be one that this format cannot hold, for instance a single
      // one with an 8-digit value, and then there is nothing to compare.
      if (first.out.files.empty()) continue;
      const std::string fileA = first.out.files.begin()->second;
      const testing_support::ReadFile a1 = readA(fileA);
      ASSERT_TRUE(a1.problems.empty()) << source << fileA << a1.problems[0];
      // The same format again: the same bytes.
      const Exported same = exportText(fileA, writerA, "in.cht", fromA);
      // Writing must reach a fixed point after one pass: names already joined, numbered or
      // shortened for this format must not be changed a second time.
      ASSERT_EQ(same.out.files.size(), 1u) << fileA;
      EXPECT_EQ(same.out.files.begin()->second, fileA) << a.name;
      for (const auto& b : formats) {
        InputRequest fromB;
        fromB.fromGiven = true;
        fromB.from = b.from;
        const Exported toB =
            exportText(fileA, writerNamed(b.name), "in.cht", fromA);
        if (toB.out.files.empty()) continue;
        const testing_support::ReadFile b1 =
            testing_support::testFormatOf(*exportFormatNamed(b.name))
                ->read(toB.out.files.begin()->second);
        ASSERT_TRUE(b1.problems.empty()) << fileA << b1.problems[0];
        // The expected number is counted from what A's file really holds, not from the random
        // source, since options may already have become separate cheats on the way into A.
        std::size_t held = 0;
        for (const ReadCheat& cheat : a1.cheats) {
          held += cheatsHeld(cheat, b.name);
        }
        EXPECT_EQ(b1.cheats.size(), held) << a.name << " to " << b.name;
        // Each cheat of B is one of A's, its choice made.
        std::size_t at = 0;
        // |at| only moves forward, so B's cheats have to come in the order of A's. It stays on a
        // match instead of stepping past it, because one cheat of A with several options gives
        // several cheats of B in a row.
        for (const ReadCheat& cheat : b1.cheats) {
          while (at < a1.cheats.size() &&
                 !sameCodes(cheat.codes, a1.cheats[at].codes)) {
            ++at;
          }
          ASSERT_LT(at, a1.cheats.size()) << a.name << " to " << b.name;
        }
        const Exported back =
            exportText(toB.out.files.begin()->second, writerA, "in.cht", fromB);
        ASSERT_EQ(back.out.files.size(), 1u);
        const testing_support::ReadFile a2 =
            readA(back.out.files.begin()->second);
        EXPECT_TRUE(a2.problems.empty()) << a2.problems[0];
        // The way back is compared with B and not with A's first file: cheats that B could not
        // hold are gone, and a choice made for B stays made.
        EXPECT_EQ(codesOf(a2), codesOf(b1)) << a.name << " to " << b.name;
        kept += b1.cheats.size();
      }
    }
  }
  EXPECT_GT(kept, 3000u);
}

// PSEMU's file of a game from another emulator's file: a name that would
// make the line that ends a cheat is the cheat's number instead.
TEST(InputExportTest, PsemuNamesThatWouldEndACheat) {
  // In PSEMU's file a name line starts with '-' and the line "--" ends a cheat. The name "-" would
  // be written as "--", so it becomes "Cheat 1", while the name "--" gives "---" and can stay.
  const Exported out = exportText("#-\n80000000 0001\n#--\n80000000 0002\n",
                                  writerNamed("psemu"), "SLUS_005.51.txt");
  ASSERT_EQ(out.out.order, std::vector<std::string>{"SLUS_005.51.cht"});
  const testing_support::ReadFile read =
      testing_support::readPsemu(out.out.files.begin()->second);
  EXPECT_TRUE(read.problems.empty()) << read.problems[0];
  EXPECT_EQ(read.cheats,
            (std::vector<ReadCheat>{{"Cheat 1", {"80000000 0001"}, ""},
                                    {"--", {"80000000 0002"}, ""}}));
}

// Random lines of every format's kinds, and random bytes among them: every
// reader, and the detection, gives a status, and files that the emulators
// read.
std::string randomLine(std::mt19937& rng) {
  const char* const names[] = {"Max HP",  "Lives", "a]b",     "Say \"x\"",
                               "Caf\xE9", "",      "  pad  ", "G\\"};
  const char* const types[] = {"80", "30", "D0", "A7", "90", "C0", "1F", "00"};
  const char* const values[] = {"0063", "00??", "0000FFFF", "FFFF", "063"};
  // The list is taken by reference so that it stays an array; as a pointer, the sizeof division
  // would not give its length.
  const auto pick = [&rng](const auto& list) {
    return std::string(list[rng() % (sizeof list / sizeof list[0])]);
  };
  const std::string name = pick(names);
  const std::string code = pick(types) + "012345 " + pick(values);
  const std::string k = std::to_string(rng() % 4);
  switch (rng() % 16) {
    case 0:
      return "[" + name + "]";
    case 1:
      return "[*" + name + "]";
    case 2:
      return "#" + name;
    case 3:
      return "\"" + name + "\"";
    case 4:
      // The number is drawn apart from the cheats themselves, so the stated count often disagrees
      // with what follows, and the indexes below can repeat or leave gaps.
      return "cheats = " + k;
    case 5:
      return "cheat" + k + "_desc = \"" + name + "\"";
    case 6:
      return "cheat" + k + "_code = \"" + code + "+" + code + "\"";
    case 7:
      return "cheat" + k + "_enable = true";
    case 8:
      return rng() % 2 ? "Type = Gameshark" : "OptionRange = 0:255";
    case 9:
      return rng() % 2 ? "; a comment" : ".end";
    case 10:
      // Any byte can come first, including a line feed, a null or a byte that is not valid UTF-8.
      return std::string(1, static_cast<char>(rng() % 256)) + name;
    // The five numbers from 11 to 15 end here, so nearly a third of the lines are bare code lines
    // and many names are followed by a code.
    default:
      return code;
  }
}

TEST(InputExportTest, RandomInputsInEveryFormat) {
  std::mt19937 rng(3012027);
  std::size_t written = 0;
  for (int round = 0; round < 1200; ++round) {
    std::string text;
    const int count = static_cast<int>(rng() % 30);
    for (int i = 0; i < count; ++i) {
      text += randomLine(rng) + (rng() % 8 == 0 ? "\r\n" : "\n");
    }
    InputRequest request;
    request.targets = round % 2 ? kRetroArchCores : 0;
    // Rounds 0 to 4 of every six force one format each, and the sixth leaves it to the detection,
    // so that the value of |from| set below is ignored there. The cast relies on the five formats
    // being numbered from 0 without gaps.
    request.fromGiven = round % 6 != 5;
    request.from = static_cast<InputFormat>(round % 6 % 5);
    for (const CheatFileFormat* format :
         std::initializer_list<const CheatFileFormat*>{&kRetroArch,
                                                       &kDuckStation}) {
      const Exported out = exportText(text, *format, "in.cht", request);
      // NoFormat and an export without files are both fine for random text. A read error is not,
      // because the source in memory was never told to fail.
      ASSERT_NE(out.status, InputStatus::ReadError) << text;
      written += out.out.files.size();
      for (const auto& [name, file] : out.out.files) {
        // Comparing addresses works because the list above holds pointers to the very objects that
        // kRetroArch and kDuckStation refer to.
        const testing_support::ReadFile read =
            format == &kRetroArch ? readRetroArch(file) : readDuckStation(file);
        EXPECT_TRUE(read.problems.empty()) << text << "\n"
                                           << file << "\n"
                                           << read.problems[0];
      }
    }
  }
  // Many of the inputs make files.
  EXPECT_GT(written, 300u);
}

TEST(InputExportTest, AReadFailureIsReported) {
  // The failure comes before the first byte, inside the second line ("[a]" and its line feed take
  // 4 bytes, so byte 10 is in the code line), and far into a text of at least 30000 bytes.
  for (std::size_t errorAt : {0ul, 10ul, 20000ul}) {
    std::string file = "[a]\n80000000 0001\n";
    while (file.size() < 30000) file += "[b]\n80000000 0002\n";
    // Built by hand instead of through exportText, since the source has to be told to fail before
    // exportInput starts reading it.
    StringSource source(file);
    source.forceErrorAt(errorAt);
    std::vector<char> storage(TextLineReader::storageFor(4096));
    FileNames names;
    InMemoryExport out;
    CollectedNotes notes;
    EXPECT_EQ(
        exportInput(&source, "in.cht", InputRequest(), &kRetroArch,
                    storage.data(), storage.size(), &names, &out, &out, &notes),
        InputStatus::ReadError)
        << errorAt;
    // The cheats read before the failure must not be exported, even at 20000, where many complete
    // ones have already gone by.
    EXPECT_TRUE(out.files.empty()) << errorAt;
  }
}

}  // namespace
}  // namespace merivane
