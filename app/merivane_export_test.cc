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
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/process_test_support.h"
#include "export/code_types.h"
#include "export/export_formats.h"
#include "export/export_options.h"
#include "export/file_mark.h"
#include "export/input_format.h"
#include "export/test_cheat_file_readers.h"

namespace fs = std::filesystem;

namespace {

using merivane::ExportFormatRow;
using merivane::kExportFormats;
using merivane::testing_support::InMemoryExport;
using merivane::testing_support::ReadCheat;
using merivane::testing_support::ReadFile;

// The program's own line, repeated: the usage errors are compared byte for byte, so the two texts
// change together.
const std::string kTryHelp =
    "Try 'merivane-export --help' for more information.\n";

using merivane::testing_support::kSanitized;
using merivane::testing_support::readFile;
using merivane::testing_support::writeFile;
using Result = merivane::testing_support::ProcessResult;

// Runs merivane-export in |dir| with |args|, its two streams kept apart,
// under |fileLimit| if given (RunLimits).
Result run(const fs::path& dir, const std::vector<std::string>& args,
           rlim_t fileLimit = RLIM_INFINITY) {
  return merivane::testing_support::runProgram(MERIVANE_EXPORT_BINARY, dir,
                                               args, {fileLimit, {}, false});
}

// The system's words for |error|, as the notes give them.
std::string why(int error) { return std::strerror(error); }

// The note that ends a run that noted anything.
std::string countNote(const std::string& counts) {
  return "merivane-export: " + counts + "\n";
}

// The names in |dir|, sorted.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives its entries in no set order. The sort is by byte, so capitals come
  // first: "G.cht" stands before "codes.txt" in the expected lists.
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

// Gives each test a new folder of its own, in which the program runs and which is removed with all
// its contents afterwards. Relative paths in a test's arguments are therefore paths in this
// folder.
class MerivaneExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it made over the six X's, so the string must be writable, and it is
    // the folder's path only after the call.
    std::string pattern = ::testing::TempDir() + "merivane_export_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // Without write permission on the folder its entries could not be removed. An error here is
    // dropped; remove_all reports its own by throwing.
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    // Symbolic links are removed and not followed, so a test's link to /dev/full goes and the
    // device stays.
    fs::remove_all(dir_);
  }

  fs::path dir_;
};

// The smallest whole list: one game, one cheat, one code line. It gives a single file, G.cht.
const std::string kGame = "\"G\"\n\"Lives\"\n80012345 0063\n.end\n";

// What is said of a file in none of the formats read, after its path.
const std::string kNoFormatNote =
    ": no line of it is in a format that is read (codelist, retroarch, "
    "duckstation, pcsxr, epsxe): nothing is written\n";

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
      // With the mark of the format in the first line, where the format
      // has room for one.
      const std::string format(f.option.substr(5));
      EXPECT_EQ(bytes, merivane::markedFile(format, "example.txt",
                                            expected.files[name]))
          << f.option << " " << name;
      const merivane::FileMark mark = merivane::readFileMark(bytes);
      if (bytes != expected.files[name]) {
        EXPECT_TRUE(mark.found && mark.unchanged) << f.option << " " << name;
        EXPECT_EQ(mark.format, format) << f.option << " " << name;
      }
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
  EXPECT_EQ(r.out.rfind("Usage: merivane-export --to=FORMAT [--from=INPUT] "
                        "[--core=CORE]\n                       [-o DIR] [-f] "
                        "[--name=NAME] LIST...\n",
                        0),
            0u);
  for (const char* word :
       {"--to=FORMAT", "-o, --output=DIR", "--help", "--version",
        "--list-formats", "(2)", "-f, --force", "--name=NAME", "kept",
        "--from=INPUT", "--core=CORE"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
  // A line for each format, each format read and each core: its name,
  // then what it is, each after its option's line.
  const auto helpLine = [](std::string_view name, std::string_view words) {
    std::string line = "      " + std::string(name);
    line.resize(21, ' ');
    return "\n" + line + std::string(words) + "\n";
  };
  for (const ExportFormatRow& row : kExportFormats) {
    EXPECT_NE(r.out.find(helpLine(row.name, row.about)), std::string::npos)
        << row.name;
  }
  for (const merivane::InputFormatName& row : merivane::kInputFormatNames) {
    EXPECT_GT(r.out.find(helpLine(row.name, row.shown)),
              r.out.find("      --from="))
        << row.name;
    EXPECT_LT(r.out.find(helpLine(row.name, row.shown)),
              r.out.find("      --core="))
        << row.name;
  }
  for (const merivane::EngineName& row : merivane::kEngineNames) {
    const std::size_t at = r.out.find(helpLine(row.name, row.shown));
    EXPECT_NE(at, std::string::npos) << row.name;
    EXPECT_GT(at, r.out.find("      --core=")) << row.name;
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
  const std::string read =
      "; " + merivane::optionChoices(merivane::ErrorEnd::TheInputFormats);
  EXPECT_EQ(read.substr(0, 35), "; the formats read are codelist, re");
  const std::string cores =
      "; " + merivane::optionChoices(merivane::ErrorEnd::TheCores);
  EXPECT_EQ(cores.substr(0, 24), "; the cores are beetle, ");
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
      {{"--to=retroarch", "--name"}, "option '--name' needs a name"},
      {{"--to=retroarch", "--name=", "codes.txt"}, "the name is empty"},
      {{"--to=retroarch", "--name=G", "codes.txt", "codes.txt"},
       "--name names the file of one list of one game"},
      {{"--to=retroarch", "--from=psx", "codes.txt"},
       "no such format to read 'psx'" + read},
      {{"--to=retroarch", "codes.txt", "--from"},
       "option '--from' needs a format" + read},
      {{"--to=retroarch", "--core=mednafen", "codes.txt"},
       "no such core 'mednafen'" + cores},
      {{"--to=retroarch", "codes.txt", "--core"},
       "option '--core' needs a core" + cores},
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
  EXPECT_EQ(r.err, "merivane-export: missing.txt: cannot open the list: " +
                       why(ENOENT) +
                       "\n"
                       "merivane-export: adir: cannot open the list: " +
                       why(EISDIR) + "\n" +
                       countNote("2 files written; 0 cheats left out; 0 "
                                 "lines ignored"));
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
    EXPECT_EQ(r.err, "merivane-export: " + out +
                         ": cannot create the folder: " + why(ENOTDIR) + "\n" +
                         countNote("0 files written; 0 cheats left out; 0 "
                                   "lines ignored"));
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
  EXPECT_EQ(r.err, "merivane-export: out/G.cht: cannot create the file: " +
                       why(EISDIR) + "\n" +
                       countNote("1 file written; 0 cheats left out; 0 lines "
                                 "ignored"));
  // And the temporary is gone.
  EXPECT_EQ(entries(dir_ / "out"),
            (std::vector<std::string>{"G.cht", "H.cht"}));

  // A folder the user may not write into, where permissions bind the user
  // (not root): said once, for the folder, however many games.
  fs::create_directory(dir_ / "ro");
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  if (access((dir_ / "ro").c_str(), W_OK) != 0) {
    r = run(dir_, {"--to=retroarch", "-o", "ro", "codes.txt", "more.txt"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "merivane-export: ro: cannot create files in the folder: " +
                  why(EACCES) + "\n" +
                  countNote("0 files written; 0 cheats left out; 0 lines "
                            "ignored"));
  }
  fs::permissions(dir_ / "ro", fs::perms::owner_all);

  // Nor is a list ever written over, even when a game's file has its name,
  // not even with --force.
  writeFile(dir_ / "G.cht", kGame);
  for (const char* force : {"--to=duckstation", "--force"}) {
    r = run(dir_, {"--to=duckstation", force, "G.cht"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err,
              "merivane-export: G.cht: cannot create the file: it is a list "
              "being read\n" +
                  countNote("0 files written; 0 cheats left out; 0 lines "
                            "ignored"));
    EXPECT_EQ(readFile(dir_ / "G.cht"), kGame);
  }
}

TEST_F(MerivaneExportTest, AReadFailure) {
  // /proc/self/mem opens, and reading it at offset 0 fails with EIO.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
  writeFile(dir_ / "codes.txt", kGame);
  Result r = run(dir_, {"--to=retroarch", "/proc/self/mem", "codes.txt"});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, "G.cht\n");
  // It has no notes: it was not read.
  EXPECT_EQ(r.err, "merivane-export: /proc/self/mem: cannot read the list: " +
                       why(EIO) + "\n" +
                       countNote("1 file written; 0 cheats left out; 0 lines "
                                 "ignored"));
}

// A link in the way is no file of merivane-export's: it is kept, and what
// it leads to is not written.  --force replaces the link, not its file.
TEST_F(MerivaneExportTest, ALinkInTheWayIsKept) {
  writeFile(dir_ / "codes.txt", kGame);
  writeFile(dir_ / "target", "the user's");
  for (const Format& f : formats()) {
    const std::vector<std::string> names = namesOf(kGame, *f.format);
    ASSERT_EQ(names.size(), 1u) << f.option;
    fs::remove_all(dir_ / "out");
    fs::create_directory(dir_ / "out");
    fs::create_symlink("../target", dir_ / "out" / names[0]);
    Result r = run(dir_, {f.option, "-o", "out", "codes.txt"});
    EXPECT_EQ(r.status, 0) << f.option;
    EXPECT_EQ(r.out, "") << f.option;
    EXPECT_EQ(r.err,
              "merivane-export: out/" + names[0] +
                  ": kept: merivane-export did not make it (--force replaces "
                  "it)\n" +
                  countNote("0 files written; 1 file kept; 0 cheats left "
                            "out; 0 lines ignored"))
        << f.option;
    EXPECT_TRUE(fs::is_symlink(dir_ / "out" / names[0])) << f.option;
  }
  Result r = run(dir_, {"--to=retroarch", "-f", "-o", "out", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "out/G.cht\n");
  EXPECT_FALSE(fs::is_symlink(dir_ / "out" / "G.cht"));
  EXPECT_EQ(readFile(dir_ / "target"), "the user's");
}

// A write that fails at any byte of a file, the file-size limit set at
// each byte count in turn: the file an earlier run left stays whole, no
// temporary is left, and the failure says why.
TEST_F(MerivaneExportTest, AWriteFailureLeavesTheOldFileWhole) {
  writeFile(dir_ / "codes.txt", kGame);
  ASSERT_EQ(run(dir_, {"--to=retroarch", "-o", "out", "codes.txt"}).status, 0);
  const std::string old = readFile(dir_ / "out" / "G.cht");
  writeFile(dir_ / "codes.txt",
            "\"G\"\n\"Lives\"\n80012345 0063\n\"Gold\"\n80012346 "
            "FFFF\n.end\n");
  ASSERT_EQ(run(dir_, {"--to=retroarch", "-o", "new", "codes.txt"}).status, 0);
  const std::string fresh = readFile(dir_ / "new" / "G.cht");
  ASSERT_NE(fresh, old);
  for (std::size_t limit = 0; limit <= fresh.size() + 1; ++limit) {
    Result r = run(dir_, {"--to=retroarch", "-o", "out", "codes.txt"}, limit);
    ASSERT_EQ(entries(dir_ / "out"), std::vector<std::string>{"G.cht"})
        << "limit " << limit;
    if (limit < fresh.size()) {
      ASSERT_EQ(r.status, 5) << "limit " << limit;
      ASSERT_EQ(r.out, "") << "limit " << limit;
      ASSERT_EQ(r.err, "merivane-export: out/G.cht: cannot write the file: " +
                           why(EFBIG) + "\n" +
                           countNote("0 files written; 0 cheats left out; 0 "
                                     "lines ignored"))
          << "limit " << limit;
      ASSERT_EQ(readFile(dir_ / "out" / "G.cht"), old) << "limit " << limit;
    } else {
      ASSERT_EQ(r.status, 0) << "limit " << limit;
      ASSERT_EQ(r.out, "out/G.cht\n") << "limit " << limit;
      ASSERT_EQ(readFile(dir_ / "out" / "G.cht"), fresh) << "limit " << limit;
      // Back to the old file, a file of the same format made by the run
      // before, for the next limit.
      writeFile(dir_ / "out" / "G.cht", old);
    }
  }
}

// A run that a signal ends while it writes a file, here the file-size
// limit's SIGXFSZ at the first byte past it, leaves the old file whole and
// removes its temporary on its way out.
TEST_F(MerivaneExportTest, AnInterruptedWriteLeavesTheOldFileWhole) {
  writeFile(dir_ / "codes.txt", kGame);
  ASSERT_EQ(run(dir_, {"--to=retroarch", "-o", "out", "codes.txt"}).status, 0);
  const std::string old = readFile(dir_ / "out" / "G.cht");
  writeFile(dir_ / "codes.txt", kGame + "\"H\"\n\"c\"\n80012345 0063\n");
  for (rlim_t limit : {rlim_t{0}, rlim_t{10}, rlim_t{old.size() - 1}}) {
    const Result r = merivane::testing_support::runProgram(
        MERIVANE_EXPORT_BINARY, dir_,
        {"--to=retroarch", "-f", "-o", "out", "codes.txt"}, {limit, {}, true});
    EXPECT_EQ(r.status, 128 + SIGXFSZ) << limit;
    EXPECT_EQ(readFile(dir_ / "out" / "G.cht"), old) << limit;
    EXPECT_EQ(entries(dir_ / "out"), std::vector<std::string>{"G.cht"})
        << limit;
  }
}

// The status is the first failure's, whichever comes first.
TEST_F(MerivaneExportTest, TheFirstFailureIsTheStatus) {
  writeFile(dir_ / "codes.txt", kGame);
  Result r = run(
      dir_, {"--to=retroarch", "-o", "out", "missing.txt", "codes.txt"}, 10);
  EXPECT_EQ(r.status, 2);
  r = run(dir_, {"--to=retroarch", "-o", "out", "codes.txt", "missing.txt"},
          10);
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.err,
            "merivane-export: out/G.cht: cannot write the file: " + why(EFBIG) +
                "\n"
                "merivane-export: missing.txt: cannot open the list: " +
                why(ENOENT) + "\n" +
                countNote("0 files written; 0 cheats left out; 0 lines "
                          "ignored"));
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
  // The same words as merivane's notes, all in the order of their lines.
  const std::string indented =
      "merivane-export: codes.txt:4: line ignored: an indented line\n";
  const std::string lowerCase =
      "merivane-export: codes.txt:12: line ignored: a code in lower-case "
      "hex\n";
  const std::string endLine =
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
  EXPECT_EQ(r.err, indented + shortCode +
                       "merivane-export: codes.txt:8: cheat \"Pick\" left "
                       "out: a value to choose (?) is not read by "
                       "RetroArch's cores\n" +
                       empty + lowerCase + hex + endLine + nothing + bare +
                       countNote("1 file written; 5 cheats left out; 3 lines "
                                 "ignored"));
  EXPECT_EQ(
      merivane::testing_support::readRetroArch(readFile(dir_ / "G.cht")).cheats,
      (std::vector<ReadCheat>{{"Lives", {"80012345 0063"}, ""}}));

  // DuckStation lets the user pick the value.  Its file replaces
  // RetroArch's only when the user says so.
  r = run(dir_, {"--to=duckstation", "--force", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, indented + shortCode + empty + lowerCase + hex + endLine +
                       nothing + bare +
                       countNote("1 file written; 4 cheats left out; 3 lines "
                                 "ignored"));
  EXPECT_EQ(merivane::testing_support::readDuckStation(readFile(dir_ / "G.cht"))
                .cheats,
            (std::vector<ReadCheat>{{"Lives", {"80012345 0063"}, ""},
                                    {"Pick", {"80012345 00??"}, "0:255"}}));
}

// A file in the way is replaced only when merivane-export made it, for the
// same format, and nobody changed it since; any other is kept, with a note,
// until --force or -f.
TEST_F(MerivaneExportTest, OnlyItsOwnUnchangedFilesAreReplaced) {
  writeFile(dir_ / "codes.txt", kGame);
  ASSERT_EQ(run(dir_, {"--to=retroarch", "-o", "made", "codes.txt"}).status, 0);
  const std::string made = readFile(dir_ / "made" / "G.cht");
  ASSERT_EQ(run(dir_, {"--to=duckstation", "-o", "duck", "codes.txt"}).status,
            0);
  const std::string duck = readFile(dir_ / "duck" / "G.cht");
  const std::string force = " (--force replaces it)\n";
  const struct {
    const char* name;
    std::string there;  // the file in the way
    std::string note;   // its note, or empty where it is replaced
  } cases[] = {
      {"its own, unchanged", made, ""},
      {"its own, edited", made + "cheat9_enable = true\n",
       "kept: it was changed after merivane-export wrote it" + force},
      {"its own, a byte changed",
       std::string(made).replace(made.size() - 2, 1, "x"),
       "kept: it was changed after merivane-export wrote it" + force},
      {"another format's", duck,
       "kept: merivane-export made it for duckstation, not retroarch" + force},
      {"the user's", "cheats = 0\n",
       "kept: merivane-export did not make it" + force},
      {"an old one without a mark", "# made by merivane from codes.txt\n",
       "kept: merivane-export did not make it" + force},
      {"empty", "", "kept: merivane-export did not make it" + force},
  };
  for (const auto& c : cases) {
    for (const char* option : {"", "--force", "-f"}) {
      fs::remove_all(dir_ / "out");
      fs::create_directory(dir_ / "out");
      writeFile(dir_ / "out" / "G.cht", c.there);
      std::vector<std::string> args = {"--to=retroarch", "-o", "out",
                                       "codes.txt"};
      if (*option != 0) args.push_back(option);
      Result r = run(dir_, args);
      EXPECT_EQ(r.status, 0) << c.name << option;
      const bool replaced = c.note.empty() || *option != 0;
      EXPECT_EQ(r.out, replaced ? "out/G.cht\n" : "") << c.name << option;
      EXPECT_EQ(r.err, replaced ? ""
                                : "merivane-export: out/G.cht: " + c.note +
                                      countNote("0 files written; 1 file "
                                                "kept; 0 cheats left out; 0 "
                                                "lines ignored"))
          << c.name << option;
      EXPECT_EQ(readFile(dir_ / "out" / "G.cht"), replaced ? made : c.there)
          << c.name << option;
      // No temporary is left.
      EXPECT_EQ(entries(dir_ / "out"), std::vector<std::string>{"G.cht"});
    }
  }
}

// The folder, and those it lies in, are made when the first file goes into
// them: a list that cannot be opened, or that makes no file, makes none.
TEST_F(MerivaneExportTest, NoFolderWithoutAFile) {
  writeFile(dir_ / "empty.txt", "");
  writeFile(dir_ / "bare.txt", "\"Bare\"\n.end\n");
  for (const char* list : {"missing.txt", "empty.txt", "bare.txt"}) {
    Result r = run(dir_, {"--to=retroarch", "-o", "out/psx", list});
    EXPECT_EQ(r.out, "") << list;
    EXPECT_FALSE(fs::exists(dir_ / "out")) << list;
  }
}

// What is said of a whole list, as merivane says it, and once for each.
TEST_F(MerivaneExportTest, NotesOnTheWholeList) {
  const struct {
    const char* name;
    std::string list;
    std::string notes;  // behind "merivane-export: codes.txt"
    std::string count;
    int status;  // a file read as no format is not read at all
  } cases[] = {
      {"empty", "", ": nothing to convert: the list is empty\n",
       "0 files written; 0 cheats left out; 0 lines ignored", 2},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       ": this looks like a picture or other binary file, not a code list\n",
       "0 files written; 0 cheats left out; 0 lines ignored", 2},
      {"text after a Ctrl-Z", kGame + "\x1a\"H\"\n\"c\"\n80012345 0063\n",
       ": the list ends early, at an end-of-file mark (Ctrl-Z) at byte 32: "
       "the text after it is not converted\n",
       "1 file written; 0 cheats left out; 0 lines ignored", 0},
      {"nothing to convert", "hello\n", kNoFormatNote,
       "0 files written; 0 cheats left out; 0 lines ignored", 2},
  };
  for (const auto& c : cases) {
    writeFile(dir_ / "codes.txt", c.list);
    // No file of an earlier case's to note.
    fs::remove(dir_ / "G.cht");
    Result r = run(dir_, {"--to=retroarch", "codes.txt"});
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err,
              "merivane-export: codes.txt" + c.notes + countNote(c.count))
        << c.name;
  }
  // Ten lines ignored, then a count of the rest, as merivane's.
  std::string many = kGame;
  for (int i = 0; i < 12; ++i) many += "x\n";
  writeFile(dir_ / "codes.txt", many);
  Result r = run(dir_, {"--to=retroarch", "-f", "codes.txt"});
  std::string notes;
  for (int line = 5; line < 15; ++line) {
    notes += "merivane-export: codes.txt:" + std::to_string(line) +
             ": line ignored: none of the four kinds\n";
  }
  EXPECT_EQ(r.err, notes +
                       "merivane-export: codes.txt: 2 more lines ignored\n" +
                       countNote("1 file written; 0 cheats left out; 12 "
                                 "lines ignored"));
}

// A game the list no longer holds leaves its file from an earlier run: it
// is noted, and left as it is.  Another list's files, and another format's,
// are no concern of this run's.
TEST_F(MerivaneExportTest, FilesAnEarlierRunLeftAreNoted) {
  writeFile(dir_ / "codes.txt", kGame + "\"Old\"\n\"c\"\n80012345 0001\n");
  writeFile(dir_ / "other.txt", "\"Other\"\n\"c\"\n80012345 0001\n");
  ASSERT_EQ(run(dir_, {"--to=retroarch", "-o", "out", "codes.txt"}).status, 0);
  ASSERT_EQ(run(dir_, {"--to=retroarch", "-o", "out", "other.txt"}).status, 0);
  writeFile(dir_ / "out" / "mine.cht", "the user's\n");
  writeFile(dir_ / "codes.txt", kGame);
  Result r = run(dir_, {"--to=retroarch", "-o", "out", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "out/G.cht\n");
  EXPECT_EQ(r.err,
            "merivane-export: out/Old.cht: made from codes.txt by an earlier "
            "run, for a game that the list no longer holds; left as it is\n" +
                countNote("1 file written; 0 cheats left out; 0 lines "
                          "ignored"));
  EXPECT_EQ(
      entries(dir_ / "out"),
      (std::vector<std::string>{"G.cht", "Old.cht", "Other.cht", "mine.cht"}));
  // Another format's run says nothing of them.
  r = run(dir_, {"--to=duckstation", "-o", "duck", "codes.txt"});
  EXPECT_EQ(r.err, "");
}

// --name: the one game's file takes the name the user gives, made safe.
TEST_F(MerivaneExportTest, TheNameOfTheOneFile) {
  writeFile(dir_ / "codes.txt", kGame);
  Result r = run(dir_, {"--to=retroarch", "-o", "out",
                        "--name=Harbour Racer 2 (Europe)", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "out/Harbour Racer 2 (Europe).cht\n");
  EXPECT_EQ(r.err, "");
  // A name that looks like a path stays in the folder.
  r = run(dir_,
          {"--to=retroarch", "-o", "out", "--name", "../../x", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "out/_.._x.cht\n");
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"codes.txt", "out"}));
  // A list of more than one game writes none.
  writeFile(dir_ / "two.txt", kGame + "\"H\"\n\"c\"\n80012345 0063\n");
  r = run(dir_, {"--to=retroarch", "-o", "two", "--name=N", "two.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "merivane-export: two.txt: --name names the file of a list of one "
            "game, and this list has more: no file written\n" +
                countNote("0 files written; 0 cheats left out; 0 lines "
                          "ignored"));
  EXPECT_FALSE(fs::exists(dir_ / "two"));
}

TEST_F(MerivaneExportTest, TitlesThatLookLikePathsStayInTheFolder) {
  std::string list;
  for (const char* title : {"../../x", "/etc/passwd", "..", "a\\b", "CON",
                            "nul.txt", " .hidden", "tail. ", "c:d"}) {
    // Each title gets a cheat of its own, since a game without one would be left out and its file
    // name never tried.
    list += std::string("\"") + title + "\"\n\"c\"\n80012345 0063\n.end\n";
  }
  writeFile(dir_ / "codes.txt", list);
  Result r = run(dir_, {"--to=retroarch", "-o", "out", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // In the order of the titles above. Separators and the colon become "_", and dots and spaces at
  // the ends go: "../../x" turns into ".._.._x" and then "_.._x". Nothing is left of "..", so that
  // game takes the list's name, "codes". CON and nul are device names on Windows, even with an
  // extension, and get a "_" in front.
  const std::vector<std::string> names = {
      "_.._x.cht",    "_etc_passwd.cht", "codes.cht", "a_b.cht", "_CON.cht",
      "_nul.txt.cht", "hidden.cht",      "tail.cht",  "c_d.cht"};
  std::string lines;
  for (const std::string& name : names) lines += "out/" + name + "\n";
  EXPECT_EQ(r.out, lines);
  // The names above follow the list, while entries() sorts, so the comparison needs a sorted copy.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(entries(dir_ / "out"), sorted);
  // Beside the list there is only the output folder, so no title put a file next to it.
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
                  .rfind("# made by merivane from b.txt [retroarch ", 0),
              0u);
  }
}

TEST_F(MerivaneExportTest, TitlesInUtf8AndWindows1252) {
  // "Pokémon" in UTF-8, and "Café" in Windows-1252, whose name is UTF-8.
  writeFile(dir_ / "codes.txt",
            "\"Pok\xC3\xA9mon\"\n\"c\"\n80012345 0063\n.end\n"
            "\"Caf\xE9\"\n\"c\"\n80012345 0063\n.end\n");
  // In the second title the byte E9 is followed by the closing quote, which cannot continue a
  // UTF-8 sequence, so the title is not valid UTF-8 and is taken as Windows-1252, where E9 is the
  // same letter.
  Result r = run(dir_, {"--to=duckstation", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  // Both titles come out in UTF-8, with that letter as C3 A9, whichever way they were written in
  // the list.
  EXPECT_EQ(r.out, "Pok\xC3\xA9mon.cht\nCaf\xC3\xA9.cht\n");
  EXPECT_TRUE(fs::exists(dir_ / "Pok\xC3\xA9mon.cht"));
  EXPECT_TRUE(fs::exists(dir_ / "Caf\xC3\xA9.cht"));
}

// The extension of the files |format| writes, as the core names them.
std::string extensionOf(const merivane::CheatFileFormat& format) {
  const std::vector<std::string> names =
      namesOf("\"X\"\n\"c\"\n80012345 0063\n.end\n", format);
  return names.empty() ? "" : names[0].substr(1);
}

// One game's two cheats in each format read, from the formats' examples.
const struct Input {
  const char* from;  // --from's name for it
  const char* file;
  std::string bytes;
  const char* stem;  // of the file it gives
} kInputs[] = {
    {"codelist", "codes.txt",
     "\"Harbour Racer 2 (PAL)\"\n\"Infinite Credits\"\n8009C4A8 0063\n"
     "\"Always First Place\"\n800A1B3C 0001\n800A1B3E 0000\n.end\n",
     "Harbour Racer 2 (PAL)"},
    {"retroarch", "racer.cht",
     "cheats = 2\n\ncheat0_desc = \"Infinite Credits\"\n"
     "cheat0_code = \"8009C4A8 0063\"\ncheat0_enable = false\n\n"
     "cheat1_desc = \"Always First Place\"\n"
     "cheat1_code = \"800A1B3C 0001+800A1B3E 0000\"\ncheat1_enable = false\n",
     "racer"},
    {"duckstation", "racer.cht",
     "[Infinite Credits]\nType = Gameshark\nActivation = EndFrame\n"
     "8009C4A8 0063\n\n[Always First Place]\nType = Gameshark\n"
     "Activation = EndFrame\n800A1B3C 0001\n800A1B3E 0000\n",
     "racer"},
    {"pcsxr", "racer.cht",
     "[*Infinite Credits]\n8009C4A8 0063\n[Always First Place]\n"
     "800A1B3C 0001\n800A1B3E 0000\n",
     "racer"},
    {"epsxe", "racer.txt",
     "#Infinite Credits\n8009C4A8 0063\n#Always First Place\n"
     "800A1B3C 0001\n800A1B3E 0000\n",
     "racer"},
};

// Every format read, told from its content or given by --from, into every
// format written: the one game's file, as its emulator reads it.
TEST_F(MerivaneExportTest, EveryInputIntoEveryFormat) {
  const std::vector<ReadCheat> cheats = {
      {"Infinite Credits", {"8009C4A8 0063"}, ""},
      {"Always First Place", {"800A1B3C 0001", "800A1B3E 0000"}, ""}};
  for (const Input& in : kInputs) {
    writeFile(dir_ / in.file, in.bytes);
    for (const Format& f : formats()) {
      // PSEMU's one file of a list is the code list's conversion.
      if (f.format->filesOf() == merivane::FilesOf::WholeList &&
          std::string(in.from) != "codelist") {
        continue;
      }
      const std::string from = "--from=" + std::string(in.from);
      for (const std::string& given : {std::string("--force"), from}) {
        SCOPED_TRACE(std::string(in.from) + " " + f.option + " " + given);
        fs::remove_all(dir_ / "out");
        const Result r = run(dir_, {f.option, given, "-o", "out", in.file});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const std::string name =
            f.format->filesOf() == merivane::FilesOf::WholeList
                ? "codes.cht"
                : std::string(in.stem) + extensionOf(*f.format);
        EXPECT_EQ(r.out, "out/" + name + "\n");
        ASSERT_EQ(entries(dir_ / "out"), std::vector<std::string>{name});
        const ReadFile read = f.read(readFile(dir_ / "out" / name));
        EXPECT_TRUE(read.problems.empty());
        // PCSX-R's first cheat is on, and stays on where the format that
        // is written keeps it: RetroArch's and PCSX-R's own.
        std::vector<ReadCheat> expected = cheats;
        expected[0].enabled =
            std::string(in.from) == "pcsxr" &&
            (f.option == "--to=retroarch" || f.option == "--to=pcsxr");
        EXPECT_EQ(read.cheats, expected);
      }
    }
    fs::remove(dir_ / in.file);
  }
}

// A file that could be of two formats is read as the likelier, and noted;
// --from reads it as the other, unnoted.
TEST_F(MerivaneExportTest, FromReadsAFileAsTheUserSays) {
  writeFile(dir_ / "in.cht", "[a]\n80000000 0001\n");
  Result r = run(dir_, {"--to=pcsxr", "-o", "out", "in.cht"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(
      r.err,
      "merivane-export: in.cht: read as DuckStation's file; it could be "
      "PCSX-R's file too: --from=pcsxr reads it so\n" +
          countNote("1 file written; 0 cheats left out; 0 lines ignored"));
  r = run(dir_, {"--to=pcsxr", "-o", "out", "-f", "--from=PCSXR", "in.cht"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // A code list read as ePSXe's file holds no cheat of ePSXe's.
  writeFile(dir_ / "codes.txt", kGame);
  r = run(dir_, {"--to=retroarch", "-o", "out", "--from=epsxe", "codes.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("codes.txt:1: line ignored: it is none of the "
                       "format's lines\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "out/codes.cht\n");
}

// A file in none of the formats read: its note, status 2, nothing written,
// and the other lists still exported.
TEST_F(MerivaneExportTest, AFileOfNoFormatWritesNothing) {
  writeFile(dir_ / "notes.txt", "Hello there\n2 players\n");
  Result r = run(dir_, {"--to=duckstation", "-o", "out", "notes.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "merivane-export: notes.txt" + kNoFormatNote +
                       countNote("0 files written; 0 cheats left out; 0 lines "
                                 "ignored"));
  EXPECT_FALSE(fs::exists(dir_ / "out"));
  writeFile(dir_ / "codes.txt", kGame);
  r = run(dir_, {"--to=duckstation", "-o", "out", "notes.txt", "codes.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "out/G.cht\n");
}

// A list copied from a page, with prose before its first title, is a code
// list still, and its first game keeps its title.
TEST_F(MerivaneExportTest, ProseBeforeTheFirstTitle) {
  const std::string list =
      "Codes for my games\n2 players\n" +
      readFile(fs::path(MERIVANE_SOURCE_DIR) / "examples" / "example.txt");
  writeFile(dir_ / "mine.txt", list);
  const Result r = run(dir_, {"--to=retroarch", "-o", "out", "mine.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(entries(dir_ / "out"),
            (std::vector<std::string>{"Harbour Racer 2 (PAL).cht",
                                      "Starfall Knights.cht",
                                      "Tiny Tanks Deluxe.cht"}));
  EXPECT_EQ(r.err,
            "merivane-export: mine.txt:1: line ignored: none of the four "
            "kinds\nmerivane-export: mine.txt:2: line ignored: none of the "
            "four kinds\n" +
                countNote("3 files written; 0 cheats left out; 2 lines "
                          "ignored"));
}

// --core leaves out a cheat with a code type that the core does not run;
// with no --core, or a core that runs it, it is written.
TEST_F(MerivaneExportTest, ACoreLeavesOutWhatItDoesNotRun) {
  writeFile(dir_ / "codes.txt",
            "\"G\"\n\"Master\"\nC0012345 0001\n80012345 0002\n"
            "\"Lives\"\n80012345 0063\n.end\n");
  const std::vector<ReadCheat> both = {
      {"Master", {"C0012345 0001", "80012345 0002"}, ""},
      {"Lives", {"80012345 0063"}, ""}};
  const std::vector<ReadCheat> lives = {{"Lives", {"80012345 0063"}, ""}};
  const struct {
    std::vector<std::string> args;
    std::vector<ReadCheat> cheats;
    std::string err;
  } cases[] = {
      // With no --core, written, with a note of the format's engines.
      {{},
       both,
       "merivane-export: codes.txt:2: cheat \"Master\": code type C0 (master "
       "code) is not run by Beetle PSX or PCSX-ReARMed; SwanStation runs it\n" +
           countNote("1 file written; 0 cheats left out; 0 lines ignored")},
      {{"--core=beetle"},
       lives,
       "merivane-export: codes.txt:2: cheat \"Master\" left out: code type C0 "
       "(master code) is not run by Beetle PSX; DuckStation and SwanStation "
       "run "
       "it\n" +
           countNote("1 file written; 1 cheat left out; 0 lines ignored")},
      {{"--core", "SwanStation"}, both, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--to=retroarch", "-f", "codes.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = run(dir_, args);
    EXPECT_EQ(r.status, 0) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(merivane::testing_support::readRetroArch(readFile(dir_ / "G.cht"))
                  .cheats,
              c.cheats)
        << c.err;
  }
}

// The one file of another emulator's file is named by --name, else by the
// game's name and region in a DuckStation database header, else after the
// file; DuckStation and ePSXe keep a serial the file is named by.
TEST_F(MerivaneExportTest, TheNameOfAGameFromAnotherEmulator) {
  const std::string header =
      "; [ Resident Evil - Director's Cut (USA) (1997) (Capcom) {SLUS-00551} "
      "<RE> ]\n";
  const std::string game = "[a]\nType = Gameshark\n80000000 0001\n";
  const std::string epsxe = extensionOf(merivane::epsxeFormat());
  const struct {
    std::string file;
    std::string bytes;
    std::string to;
    std::string name;  // --name, or empty
    std::string made;
  } cases[] = {
      {"db.cht", header + game, "retroarch", "",
       "Resident Evil - Director's Cut (USA).cht"},
      {"db.cht", header + game, "pcsxr", "Mine", "Mine.cht"},
      {"plain.cht", game, "retroarch", "", "plain.cht"},
      {"plain.cht", game, "duckstation", "Mine", "Mine.cht"},
      {"SLUS-00594_E0562CA25BF7F417.cht", header + game, "duckstation", "",
       "SLUS-00594_E0562CA25BF7F417.cht"},
      {"SLUS-00594_E0562CA25BF7F417.cht", header + game, "retroarch", "",
       "Resident Evil - Director's Cut (USA).cht"},
      {"SLUS-00551.cht", game, "epsxe", "", "SLUS_005.51" + epsxe},
      {"SLUS_005.51.txt", "#a\n80000000 0001\n", "epsxe", "",
       "SLUS_005.51" + epsxe},
      {"SLUS_005.51.txt", "#a\n80000000 0001\n", "duckstation", "",
       "SLUS-00551.cht"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " " + c.to + " " + c.name);
    fs::remove_all(dir_ / "out");
    writeFile(dir_ / c.file, c.bytes);
    std::vector<std::string> args = {"--to=" + c.to, "-o", "out", c.file};
    if (!c.name.empty()) args.push_back("--name=" + c.name);
    const Result r = run(dir_, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "out/" + c.made + "\n");
    EXPECT_EQ(entries(dir_ / "out"), std::vector<std::string>{c.made});
    fs::remove(dir_ / c.file);
  }
}

// Memory holds one game's cheats at a time, whatever the list's size: a
// list of many games, and one of a line of 30 MB, take no more than a
// list of one game.
TEST_F(MerivaneExportTest, MemoryDoesNotGrowWithTheList) {
  std::string manyGames;
  // A game is about 3.8 KB of text, so 20 MB hold over 5,000 games. Only 50 titles are used in
  // turn, so each comes back about a hundred times and the names must be numbered that far.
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
  // The last line is hundreds of times longer than the reader's 64 KiB window, so it can never be
  // in the window whole.
  writeFile(dir_ / "long.txt", "\"G\"\n\"c\"\n80012345 0063\n\"" +
                                   std::string(30 * 1000 * 1000, 'x') + "\n");
  // The run that the others are measured against: its peak is what the program needs for one small
  // game.
  const Result tiny = run(dir_, {"--to=retroarch", "-o", "out", "tiny.txt"});
  ASSERT_EQ(tiny.status, 0);
  // With a figure of 0 the limit below would mean nothing, so the test stops here.
  ASSERT_GT(tiny.peakKiB, 0) << "no memory figure from the system";
  for (const char* list : {"many.txt", "long.txt"}) {
    const Result r = run(dir_, {"--to=retroarch", "-o", "out", list});
    EXPECT_EQ(r.status, 0) << list;
    // AddressSanitizer holds on to freed memory: its figure says nothing.
    if (!kSanitized) {
      // The allowance of 2 MiB covers small differences between runs, but is far less than either
      // list: a program that kept the 20 MB list or the 30 MB line in memory would go well past
      // it.
      EXPECT_LT(r.peakKiB, tiny.peakKiB + 2048) << list;
    }
  }
}

}  // namespace
