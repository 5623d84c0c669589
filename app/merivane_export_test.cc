// merivane-export end to end: the real binary, real folders, real faults.

#include <gtest/gtest.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/process_test_support.h"
#include "export/export_formats.h"
#include "export/test_cheat_file_readers.h"

namespace fs = std::filesystem;

namespace {

using merivane::ExportFormatRow;
using merivane::kExportFormats;
using merivane::testing_support::InMemoryExport;
using merivane::testing_support::ReadCheat;
using merivane::testing_support::ReadFile;

const std::string kTryHelp =
    "Try 'merivane-export --help' for more information.\n";

using merivane::testing_support::kSanitized;
using merivane::testing_support::readFile;
using merivane::testing_support::writeFile;
using Result = merivane::testing_support::ProcessResult;

// Runs merivane-export in |dir| with |args|, its two streams kept apart.
Result run(const fs::path& dir, const std::vector<std::string>& args) {
  return merivane::testing_support::runProgram(MERIVANE_EXPORT_BINARY, dir,
                                               args);
}

// The names in |dir|, sorted.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A format as the tests run it: its option, its writer and its reader.
struct Format {
  std::string option;
  const merivane::CheatFileFormat* format;
  ReadFile (*read)(std::string_view);
};

// Every format of the table, each with the reader of the tests.
std::vector<Format> formats() {
  std::vector<Format> all;
  for (const ExportFormatRow& row : kExportFormats) {
    const auto* test = merivane::testing_support::testFormatOf(row);
    EXPECT_NE(test, nullptr) << row.name;
    if (test == nullptr) continue;
    all.push_back({"--to=" + std::string(row.name), &row.writer(), test->read});
  }
  return all;
}

// The names of the files that exporting |list|, named |listName|, in
// |format| makes, in the order written.
std::vector<std::string> namesOf(const std::string& list,
                                 const merivane::CheatFileFormat& format,
                                 const std::string& listName = "codes.txt") {
  InMemoryExport out;
  const std::string untitled = listName.substr(0, listName.rfind('.'));
  EXPECT_EQ(merivane::testing_support::exportInMemory(
                list, format, &out, 64 * 1024, listName, untitled),
            merivane::ExportStatus::Ok);
  return out.order;
}

class MerivaneExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "merivane_export_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_);
  }

  fs::path dir_;
};

const std::string kGame = "\"G\"\n\"Lives\"\n80012345 0063\n.end\n";

TEST_F(MerivaneExportTest, TheBundledExampleInEveryFormat) {
  const fs::path example =
      fs::path(MERIVANE_SOURCE_DIR) / "examples" / "example.txt";
  const std::string list = readFile(example);
  ASSERT_FALSE(list.empty());
  for (const Format& f : formats()) {
    // The folder and the one it lies in are made.
    fs::remove_all(dir_ / "cheats");
    Result r = run(dir_, {f.option, "-o", "cheats/psx", example.string()});
    EXPECT_EQ(r.status, 0) << f.option;
    EXPECT_EQ(r.err, "") << f.option;

    // The bytes are the core's, and read back by the emulator's rules.
    InMemoryExport expected;
    ASSERT_EQ(
        merivane::testing_support::exportInMemory(
            list, *f.format, &expected, 64 * 1024, "example.txt", "example"),
        merivane::ExportStatus::Ok);
    std::string lines;
    for (const std::string& name : expected.order) {
      lines += "cheats/psx/" + name + "\n";
    }
    EXPECT_EQ(r.out, lines) << f.option;
    std::vector<std::string> names = expected.order;
    std::sort(names.begin(), names.end());
    ASSERT_EQ(entries(dir_ / "cheats" / "psx"), names) << f.option;
    std::size_t cheats = 0;
    for (const std::string& name : names) {
      const std::string bytes = readFile(dir_ / "cheats" / "psx" / name);
      EXPECT_EQ(bytes, expected.files[name]) << f.option << " " << name;
      const ReadFile read = f.read(bytes);
      EXPECT_TRUE(read.problems.empty()) << f.option << " " << name;
      cheats += read.cheats.size();
    }
    EXPECT_EQ(cheats, 9u) << f.option;
    if (f.format->filesOf() == merivane::FilesOf::WholeList) {
      EXPECT_EQ(names, std::vector<std::string>{"example.cht"});
      EXPECT_EQ(
          readFile(dir_ / "cheats/psx/example.cht"),
          readFile(fs::path(MERIVANE_SOURCE_DIR) / "examples" / "example.cht"));
      continue;
    }
    const auto named = [&f](const char* title) {
      return merivane::testing_support::fileNamed(*f.format, title);
    };
    EXPECT_EQ(names, (std::vector<std::string>{named("Harbour Racer 2 (PAL)"),
                                               named("Starfall Knights"),
                                               named("Tiny Tanks Deluxe")}))
        << f.option;
    EXPECT_EQ(
        f.read(readFile(dir_ / "cheats/psx" / named("Harbour Racer 2 (PAL)")))
            .cheats,
        (std::vector<ReadCheat>{
            {"Infinite Credits", {"8009C4A8 0063"}, ""},
            {"Always First Place", {"800A1B3C 0001", "800A1B3E 0000"}, ""},
            {"All Tracks Open",
             {"D00B2210 0000", "800B2214 FFFF", "800B2216 00FF"},
             ""}}))
        << f.option;
    EXPECT_EQ(f.read(readFile(dir_ / "cheats/psx" / named("Tiny Tanks Deluxe")))
                  .cheats.size(),
              2u);
  }
}

// Each format has its writer and its tests in files of their own, and every
// place that names the formats by hand names it: the man page and the
// README.  The package's description takes the table's titles.  A writer's
// file names its format: export/NAME_file.cc.
TEST_F(MerivaneExportTest, EveryPlaceNamesEveryFormat) {
  const fs::path source(MERIVANE_SOURCE_DIR);
  const std::string manPage = readFile(source / "doc" / "merivane-export.1.in");
  const std::string readme = readFile(source / "README.md");
  const std::string package = readFile(
      fs::path(MERIVANE_EXPORT_BINARY).parent_path() / "CPackConfig.cmake");
  ASSERT_FALSE(manPage.empty());
  ASSERT_FALSE(readme.empty());
  ASSERT_FALSE(package.empty());
  for (const ExportFormatRow& row : kExportFormats) {
    const std::string name(row.name);
    EXPECT_TRUE(fs::exists(source / "export" / (name + "_file.cc"))) << name;
    EXPECT_TRUE(fs::exists(source / "export" / (name + "_file_test.cc")))
        << name;
    EXPECT_NE(manPage.find(".BR \\-\\-to=" + name + " "), std::string::npos)
        << "the man page has no entry for " << name;
    EXPECT_NE(readme.find("--to=" + name), std::string::npos)
        << "README.md does not show --to=" << name;
    EXPECT_NE(package.find(std::string(row.title)), std::string::npos)
        << "the package's description does not name " << row.title;
  }
  // And a writer's file is a row's.
  for (const auto& entry : fs::directory_iterator(source / "export")) {
    const std::string file = entry.path().filename().string();
    const std::size_t end = file.rfind("_file.cc");
    if (end == std::string::npos || end + 8 != file.size()) continue;
    EXPECT_NE(merivane::exportFormatNamed(file.substr(0, end).c_str()), nullptr)
        << file << " is the writer of no row";
  }
}

TEST_F(MerivaneExportTest, TheCurrentFolderByDefault) {
  writeFile(dir_ / "codes.txt", kGame);
  Result r = run(dir_, {"--to", "duckstation", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "G.cht\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"G.cht", "codes.txt"}));
  // A format's name in any case.
  r = run(dir_, {"--to=DuckStation", "-o", "any", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "any/G.cht\n");
  EXPECT_EQ(readFile(dir_ / "any" / "G.cht"), readFile(dir_ / "G.cht"));
  fs::remove_all(dir_ / "any");
  // -ODIR joined, --output=DIR and a folder named with a "/" behind it.
  for (std::string option : {"-oout", "--output=out", "--output"}) {
    fs::remove_all(dir_ / "out");
    std::vector<std::string> args = {"--to=retroarch", option, "codes.txt"};
    if (option == "--output")
      args = {"--to=retroarch", option, "out/", "codes.txt"};
    r = run(dir_, args);
    EXPECT_EQ(r.status, 0) << option;
    EXPECT_EQ(r.out, "out/G.cht\n") << option;
    EXPECT_EQ(entries(dir_ / "out"), std::vector<std::string>{"G.cht"});
  }
}

TEST_F(MerivaneExportTest, HelpVersionAndUsageErrors) {
  writeFile(dir_ / "codes.txt", kGame);
  Result r = run(dir_, {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(
      r.out.rfind("Usage: merivane-export --to=FORMAT [-o DIR] LIST...\n", 0),
      0u);
  for (const char* word :
       {"--to=FORMAT", "-o, --output=DIR", "--help", "--version",
        "--list-formats", "overwritten", "(2)"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
  // A line for each format: its name, then what it is.
  for (const ExportFormatRow& row : kExportFormats) {
    std::string line = "      " + std::string(row.name);
    line.resize(21, ' ');
    EXPECT_NE(r.out.find("\n" + line + std::string(row.about) + "\n"),
              std::string::npos)
        << row.name;
  }
  for (std::size_t at = 0, end; at < r.out.size(); at = end + 1) {
    end = r.out.find('\n', at);
    EXPECT_LE(end - at, 79u) << r.out.substr(at, end - at);
  }
  // Wins over what else is there, as --version does.
  EXPECT_EQ(run(dir_, {"--to=x", "--help"}).status, 1);
  EXPECT_EQ(run(dir_, {"codes.txt", "--help"}).out, r.out);
  r = run(dir_, {"codes.txt", "--list-formats"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, merivane::exportFormatListing());

  r = run(dir_, {"--version", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "merivane-export (merivane) " MERIVANE_VERSION "\n");
  EXPECT_EQ(r.err, "");

  const std::string formats = "; " + merivane::exportFormatChoices();
  EXPECT_EQ(formats.substr(0, 30), "; the formats are retroarch, d");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } errors[] = {
      {{}, "say which format with --to=FORMAT" + formats},
      {{"codes.txt"}, "say which format with --to=FORMAT" + formats},
      {{"--to=retroarch"}, "no code list given"},
      {{"--to=foo", "codes.txt"}, "no such format 'foo'" + formats},
      {{"--to"}, "option '--to' needs a format" + formats},
      {{"--to=retroarch", "codes.txt", "-o"}, "option needs a folder '-o'"},
      {{"--to=retroarch", "--output=", "codes.txt"},
       "the folder is an empty name"},
      {{"--to=retroarch", "-x", "codes.txt"}, "no such option '-x'"},
      {{"--help=me"}, "no such option '--help=me'"},
  };
  for (const auto& e : errors) {
    r = run(dir_, e.args);
    EXPECT_EQ(r.status, 1) << e.message;
    EXPECT_EQ(r.out, "") << e.message;
    EXPECT_EQ(r.err, "merivane-export: " + e.message + "\n" + kTryHelp);
  }
  // Nothing was written.
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"codes.txt"});
}

TEST_F(MerivaneExportTest, AListThatCannotBeOpenedStopsNoOther) {
  writeFile(dir_ / "a.txt", "\"A\"\n\"c\"\n80012345 0063\n");
  writeFile(dir_ / "b.txt", "\"B\"\n\"c\"\n80012345 0063\n");
  fs::create_directory(dir_ / "adir");
  Result r = run(dir_, {"--to=retroarch", "-o", "out", "a.txt", "missing.txt",
                        "adir", "b.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "out/A.cht\nout/B.cht\n");
  EXPECT_EQ(r.err,
            "merivane-export: missing.txt: cannot open the list\n"
            "merivane-export: adir: cannot open the list\n");
  EXPECT_EQ(entries(dir_ / "out"),
            (std::vector<std::string>{"A.cht", "B.cht"}));
}

TEST_F(MerivaneExportTest, AFolderOrFileThatCannotBeCreated) {
  writeFile(dir_ / "codes.txt", kGame);
  writeFile(dir_ / "plain", "a file");
  // A folder under a regular file, and a regular file as the folder.
  for (std::string out : {"plain/sub", "plain"}) {
    Result r = run(dir_, {"--to=retroarch", "-o", out, "codes.txt"});
    EXPECT_EQ(r.status, 3) << out;
    EXPECT_EQ(r.out, "") << out;
    EXPECT_EQ(r.err,
              "merivane-export: " + out + ": cannot create the folder\n");
  }
  EXPECT_EQ(readFile(dir_ / "plain"), "a file");

  // A game's file that cannot be made: a folder has its name.  The next
  // game and the next list are written all the same.
  fs::create_directories(dir_ / "out" / "G.cht");
  writeFile(dir_ / "more.txt", "\"H\"\n\"c\"\n80012345 0063\n");
  Result r =
      run(dir_, {"--to=retroarch", "-o", "out", "codes.txt", "more.txt"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "out/H.cht\n");
  EXPECT_EQ(r.err, "merivane-export: out/G.cht: cannot create the file\n");

  // Nor is a list ever written over, even when a game's file has its name.
  writeFile(dir_ / "G.cht", kGame);
  r = run(dir_, {"--to=duckstation", "G.cht"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "merivane-export: G.cht: cannot create the file\n");
  EXPECT_EQ(readFile(dir_ / "G.cht"), kGame);
}

TEST_F(MerivaneExportTest, AReadFailure) {
  // /proc/self/mem opens, and reading it at offset 0 fails with EIO.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
  writeFile(dir_ / "codes.txt", kGame);
  Result r = run(dir_, {"--to=retroarch", "/proc/self/mem", "codes.txt"});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, "G.cht\n");
  EXPECT_EQ(r.err, "merivane-export: /proc/self/mem: cannot read the list\n");
}

TEST_F(MerivaneExportTest, AWriteFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  writeFile(dir_ / "codes.txt", kGame);
  for (const Format& f : formats()) {
    const std::vector<std::string> names = namesOf(kGame, *f.format);
    ASSERT_EQ(names.size(), 1u) << f.option;
    fs::remove_all(dir_ / "out");
    fs::create_directory(dir_ / "out");
    fs::create_symlink("/dev/full", dir_ / "out" / names[0]);
    Result r = run(dir_, {f.option, "-o", "out", "codes.txt"});
    EXPECT_EQ(r.status, 5) << f.option;
    EXPECT_EQ(r.out, "") << f.option;
    EXPECT_EQ(r.err,
              "merivane-export: out/" + names[0] + ": cannot write the file\n");
  }
}

// The status is the first failure's, whichever comes first.
TEST_F(MerivaneExportTest, TheFirstFailureIsTheStatus) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  writeFile(dir_ / "codes.txt", kGame);
  fs::create_directory(dir_ / "out");
  fs::create_symlink("/dev/full", dir_ / "out" / "G.cht");
  Result r =
      run(dir_, {"--to=retroarch", "-o", "out", "missing.txt", "codes.txt"});
  EXPECT_EQ(r.status, 2);
  r = run(dir_, {"--to=retroarch", "-o", "out", "codes.txt", "missing.txt"});
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.err,
            "merivane-export: out/G.cht: cannot write the file\n"
            "merivane-export: missing.txt: cannot open the list\n");
}

TEST_F(MerivaneExportTest, NotesOnWhatIsLeftOut) {
  const std::string list =
      "\"G\"\n"          // 1
      "\"Lives\"\n"      // 2
      "80012345 0063\n"  // 3
      "  (hold L1)\n"    // 4: indented
      "\"Short\"\n"      // 5
      "8001234 0063\n"   // 6: seven digits
      "\"Pick\"\n"       // 7
      "80012345 00??\n"  // 8: a value to choose
      "\"Empty\"\n"      // 9
      "\"Hex\"\n"        // 10
      "80012345 0001\n"  // 11
      "a0012345 0001\n"  // 12: lower case, ignored
      ".END\n"           // 13
      "\n"               // 14: blank, not told
      "\"Nothing\"\n"    // 15: a description of G
      ".end\n"           // 16
      "\"Bare\"\n"       // 17: a game without cheats
      ".end\n";          // 18
  writeFile(dir_ / "codes.txt", list);
  // The same words as merivane's notes.
  const std::string ignored =
      "merivane-export: codes.txt:4: line ignored: an indented line\n"
      "merivane-export: codes.txt:12: line ignored: a code in lower-case "
      "hex\n"
      "merivane-export: codes.txt:13: line ignored: .end not in lower case\n";
  const std::string shortCode =
      "merivane-export: codes.txt:6: cheat \"Short\" left out: a code line "
      "is not an 8-digit and a 4-digit hex word\n";
  const std::string empty =
      "merivane-export: codes.txt:9: cheat \"Empty\" left out: it has no "
      "code line\n";
  const std::string hex =
      "merivane-export: codes.txt:12: cheat \"Hex\" left out: a line meant "
      "as one of its codes is ignored, and without it the cheat would do "
      "something else\n";
  const std::string nothing =
      "merivane-export: codes.txt:15: cheat \"Nothing\" left out: it has no "
      "code line\n";
  const std::string bare =
      "merivane-export: codes.txt:17: game \"Bare\" left out: it has no "
      "cheat that the format can hold\n";

  Result r = run(dir_, {"--to=retroarch", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "G.cht\n");
  EXPECT_EQ(r.err, ignored + shortCode +
                       "merivane-export: codes.txt:8: cheat \"Pick\" left "
                       "out: a value to choose (?) is not read by "
                       "RetroArch's cores\n" +
                       empty + hex + nothing + bare);
  EXPECT_EQ(
      merivane::testing_support::readRetroArch(readFile(dir_ / "G.cht")).cheats,
      (std::vector<ReadCheat>{{"Lives", {"80012345 0063"}, ""}}));

  // DuckStation lets the user pick the value.
  r = run(dir_, {"--to=duckstation", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, ignored + shortCode + empty + hex + nothing + bare);
  EXPECT_EQ(merivane::testing_support::readDuckStation(readFile(dir_ / "G.cht"))
                .cheats,
            (std::vector<ReadCheat>{{"Lives", {"80012345 0063"}, ""},
                                    {"Pick", {"80012345 00??"}, "0:255"}}));
}

TEST_F(MerivaneExportTest, TitlesThatLookLikePathsStayInTheFolder) {
  std::string list;
  for (const char* title : {"../../x", "/etc/passwd", "..", "a\\b", "CON",
                            "nul.txt", " .hidden", "tail. ", "c:d"}) {
    list += std::string("\"") + title + "\"\n\"c\"\n80012345 0063\n.end\n";
  }
  writeFile(dir_ / "codes.txt", list);
  Result r = run(dir_, {"--to=retroarch", "-o", "out", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> names = {
      "_.._x.cht",    "_etc_passwd.cht", "codes.cht", "a_b.cht", "_CON.cht",
      "_nul.txt.cht", "hidden.cht",      "tail.cht",  "c_d.cht"};
  std::string lines;
  for (const std::string& name : names) lines += "out/" + name + "\n";
  EXPECT_EQ(r.out, lines);
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(entries(dir_ / "out"), sorted);
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"codes.txt", "out"}));
}

TEST_F(MerivaneExportTest, OneTitleInTwoListsAndAnEarlierRun) {
  writeFile(dir_ / "a.txt", "\"Racer\"\n\"A\"\n80012345 0001\n.end\n");
  writeFile(dir_ / "b.txt", "\"RACER\"\n\"B\"\n80012345 0002\n.end\n");
  // Code lines before any title: a file named after the list.
  writeFile(dir_ / "c.list.txt", "80012345 0003\n");
  for (int pass = 0; pass < 2; ++pass) {
    Result r = run(
        dir_, {"--to=retroarch", "-o", "out", "a.txt", "b.txt", "c.list.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // A second run writes the same names over the first's files.
    EXPECT_EQ(r.out, "out/Racer.cht\nout/RACER (2).cht\nout/c.list.cht\n");
    EXPECT_EQ(
        entries(dir_ / "out"),
        (std::vector<std::string>{"RACER (2).cht", "Racer.cht", "c.list.cht"}));
    using merivane::testing_support::readRetroArch;
    EXPECT_EQ(readRetroArch(readFile(dir_ / "out/Racer.cht")).cheats,
              (std::vector<ReadCheat>{{"A", {"80012345 0001"}, ""}}));
    EXPECT_EQ(readRetroArch(readFile(dir_ / "out/RACER (2).cht")).cheats,
              (std::vector<ReadCheat>{{"B", {"80012345 0002"}, ""}}));
    EXPECT_EQ(readFile(dir_ / "out/RACER (2).cht")
                  .rfind("# made by merivane from b.txt\n", 0),
              0u);
  }
}

TEST_F(MerivaneExportTest, TitlesInUtf8AndWindows1252) {
  // "Pokémon" in UTF-8, and "Café" in Windows-1252, whose name is UTF-8.
  writeFile(dir_ / "codes.txt",
            "\"Pok\xC3\xA9mon\"\n\"c\"\n80012345 0063\n.end\n"
            "\"Caf\xE9\"\n\"c\"\n80012345 0063\n.end\n");
  Result r = run(dir_, {"--to=duckstation", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Pok\xC3\xA9mon.cht\nCaf\xC3\xA9.cht\n");
  EXPECT_TRUE(fs::exists(dir_ / "Pok\xC3\xA9mon.cht"));
  EXPECT_TRUE(fs::exists(dir_ / "Caf\xC3\xA9.cht"));
}

// Memory holds one game's cheats at a time, whatever the list's size: a
// list of many games, and one of a line of 30 MB, take no more than a
// list of one game.
TEST_F(MerivaneExportTest, MemoryDoesNotGrowWithTheList) {
  std::string manyGames;
  for (int game = 0; manyGames.size() < 20 * 1000 * 1000; ++game) {
    manyGames += "\"Game " + std::to_string(game % 50) + "\"\n";
    for (int cheat = 0; cheat < 40; ++cheat) {
      manyGames += "\"Cheat " + std::to_string(cheat) + "\"\n";
      for (int code = 0; code < 6; ++code) manyGames += "80012345 0063\n";
    }
    manyGames += ".end\n";
  }
  writeFile(dir_ / "tiny.txt", kGame);
  writeFile(dir_ / "many.txt", manyGames);
  manyGames = std::string();
  writeFile(dir_ / "long.txt", "\"G\"\n\"c\"\n80012345 0063\n\"" +
                                   std::string(30 * 1000 * 1000, 'x') + "\n");
  const Result tiny = run(dir_, {"--to=retroarch", "-o", "out", "tiny.txt"});
  ASSERT_EQ(tiny.status, 0);
  ASSERT_GT(tiny.peakKiB, 0) << "no memory figure from the system";
  for (const char* list : {"many.txt", "long.txt"}) {
    const Result r = run(dir_, {"--to=retroarch", "-o", "out", list});
    EXPECT_EQ(r.status, 0) << list;
    // AddressSanitizer holds on to freed memory: its figure says nothing.
    if (!kSanitized) {
      EXPECT_LT(r.peakKiB, tiny.peakKiB + 2048) << list;
    }
  }
}

}  // namespace
