// The command line end to end: the real binary, real files, real faults.

#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/process_test_support.h"
#include "convert/line_grammar.h"
#include "convert/test_reference_model.h"
#include "run/ignored_reason.h"
#include "run/run.h"
#include "run/run_notes.h"

namespace fs = std::filesystem;

namespace {

using merivane::IgnoredBecause;
using merivane::RunStatus;

// What the program prints, in the core's words (run/run.h, run/run_notes.h,
// run/ignored_reason.h): its banner, the message of a run that converted,
// and the cheat file's header, with CR LF.
const std::string kBanner(merivane::kBanner);
const std::string kDone(merivane::outcomeOf(RunStatus::Converted).text);
const std::string kHeader = std::string(merivane::FileHeader.substr(
                                0, merivane::FileHeader.size() - 1)) +
                            "\r\n";

// The message of |status|, which names |path|.
std::string messageOf(RunStatus status, const std::string& path) {
  const merivane::Outcome outcome = merivane::outcomeOf(status);
  return std::string(outcome.text) + path + std::string(outcome.after);
}

// A note on |infile|: on line |line| with |words|, or on the whole list.
std::string noteOn(const std::string& infile, int line,
                   std::string_view words) {
  return std::string(merivane::kNotePrefix) + infile + ":" +
         std::to_string(line) + ": " + std::string(words) + "\n";
}
std::string noteOn(const std::string& infile, std::string_view words) {
  return std::string(merivane::kNotePrefix) + infile + ": " +
         std::string(words) + "\n";
}
// The words of a note on a line ignored for |why|, and what its cheat
// |loses|.
std::string ignoredFor(merivane::IgnoredBecause why,
                       std::string_view loses = {}) {
  return std::string(merivane::kNoteLineIgnored) + ": " +
         std::string(merivane::reasonInBrief(why)) + std::string(loses);
}

using merivane::testing_support::kSanitized;
using merivane::testing_support::readFile;
using merivane::testing_support::writeFile;
using Result = merivane::testing_support::ProcessResult;

// Runs merivane in |dir| with |args|, under |fileLimit| and with standard
// output into |stdoutFile|, if given (RunLimits).
Result run(const fs::path& dir, const std::vector<std::string>& args,
           rlim_t fileLimit = RLIM_INFINITY,
           const fs::path& stdoutFile = fs::path()) {
  return merivane::testing_support::runProgram(MERIVANE_BINARY, dir, args,
                                               {fileLimit, stdoutFile, false});
}

class MerivaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // testing::TempDir() is $TEST_TMPDIR or $TMPDIR, else /tmp/.
    std::string pattern = ::testing::TempDir() + "merivane_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The names in the test's folder.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(MerivaneTest, WrongNumberOfArgumentsIsUsage) {
  const std::vector<std::vector<std::string>> calls = {
      {}, {"in.txt"}, {"in.txt", "out.cht", "more"}};
  writeFile(dir_ / "in.txt", "\"G\"\n");
  for (const auto& args : calls) {
    Result r = run(dir_, args);
    EXPECT_EQ(r.out, kBanner + std::string(merivane::kUsage));
    EXPECT_EQ(r.status, merivane::kUsageStatus);
    EXPECT_EQ(entries(), std::vector<std::string>{"in.txt"});
  }
}

// The banner the core gives names the version of this build.
TEST_F(MerivaneTest, TheBannerNamesTheVersion) {
  EXPECT_EQ(kBanner, "\nmerivane v" MERIVANE_VERSION "\n");
  Result r = run(dir_, {});
  EXPECT_EQ(r.out.substr(0, kBanner.size()), kBanner);
}

TEST_F(MerivaneTest, InputThatCannotBeOpened) {
  fs::create_directory(dir_ / "adir");
  writeFile(dir_ / "keep.cht", "old");
  for (std::string infile : {"missing.txt", "adir", "-n"}) {
    for (std::string outfile : {"new.cht", "keep.cht"}) {
      Result r = run(dir_, {infile, outfile});
      EXPECT_EQ(r.out, kBanner + messageOf(RunStatus::CantOpen, infile));
      EXPECT_EQ(r.status, 2);
      EXPECT_FALSE(fs::exists(dir_ / "new.cht"));
      EXPECT_EQ(readFile(dir_ / "keep.cht"), "old");
    }
  }
}

TEST_F(MerivaneTest, OutputThatCannotBeCreated) {
  writeFile(dir_ / "in.txt", "\"G\"\n");
  fs::create_directory(dir_ / "adir");
  std::vector<std::string> outfiles = {"nodir/out.cht", "adir", "adir/"};
  // A file the user may not write, where the user is one whom permissions
  // bind (not root): it keeps its content.
  writeFile(dir_ / "readonly.cht", "old");
  fs::permissions(dir_ / "readonly.cht", fs::perms::owner_read);
  if (access((dir_ / "readonly.cht").c_str(), W_OK) != 0) {
    outfiles.push_back("readonly.cht");
  }
  for (const std::string& outfile : outfiles) {
    Result r = run(dir_, {"in.txt", outfile});
    EXPECT_EQ(r.out, kBanner + messageOf(RunStatus::CantCreate, outfile));
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(readFile(dir_ / "in.txt"), "\"G\"\n");
  }
  fs::permissions(dir_ / "readonly.cht", fs::perms::owner_all);
  EXPECT_EQ(readFile(dir_ / "readonly.cht"), "old");
}

// Every failure says why, as the system put it, on standard error before
// the last message, which stays as it was, as in
// "merivane: ro/out.cht: Permission denied".  A refusal of the program's
// own has no such reason.
TEST_F(MerivaneTest, FailuresSayWhy) {
  writeFile(dir_ / "in.txt", "\"G\"\n\"c\"\n80012345 0063\n.end\n");
  fs::create_directory(dir_ / "adir");
  struct Case {
    std::vector<std::string> args;
    std::string message;
    std::string reason;  // the note, or empty for none
    int status;
    rlim_t fileLimit;
  };
  std::vector<Case> cases = {
      {{"missing.txt", "out.cht"},
       messageOf(RunStatus::CantOpen, "missing.txt"),
       "missing.txt: " + std::string(strerror(ENOENT)),
       2,
       RLIM_INFINITY},
      {{"adir", "out.cht"},
       messageOf(RunStatus::CantOpen, "adir"),
       "adir: " + std::string(strerror(EISDIR)),
       2,
       RLIM_INFINITY},
      {{"in.txt", "nodir/out.cht"},
       messageOf(RunStatus::CantCreate, "nodir/out.cht"),
       "nodir/out.cht: " + std::string(strerror(ENOENT)),
       3,
       RLIM_INFINITY},
      {{"in.txt", "adir"},
       messageOf(RunStatus::CantCreate, "adir"),
       "adir: " + std::string(strerror(EISDIR)),
       3,
       RLIM_INFINITY},
      {{"in.txt", "in.txt"},
       messageOf(RunStatus::SameFile, "in.txt"),
       "",
       3,
       RLIM_INFINITY},
      {{"in.txt", "out.cht"},
       messageOf(RunStatus::CantWrite, "out.cht"),
       "out.cht: " + std::string(strerror(EFBIG)),
       5,
       10},
  };
  if (fs::exists("/dev/full")) {
    cases.push_back({{"in.txt", "/dev/full"},
                     messageOf(RunStatus::CantWrite, "/dev/full"),
                     "/dev/full: " + std::string(strerror(ENOSPC)),
                     5,
                     RLIM_INFINITY});
  }
  if (fs::exists("/proc/self/mem")) {
    cases.push_back({{"/proc/self/mem", "out.cht"},
                     messageOf(RunStatus::CantRead, "/proc/self/mem"),
                     "/proc/self/mem: " + std::string(strerror(EIO)),
                     4,
                     RLIM_INFINITY});
  }
  // A folder the user may not write into, where permissions bind the user.
  fs::create_directory(dir_ / "ro");
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  if (access((dir_ / "ro").c_str(), W_OK) != 0) {
    cases.push_back({{"in.txt", "ro/out.cht"},
                     messageOf(RunStatus::CantCreate, "ro/out.cht"),
                     "ro/out.cht: " + std::string(strerror(EACCES)),
                     3,
                     RLIM_INFINITY});
  }
  for (const Case& c : cases) {
    Result r = run(dir_, c.args, c.fileLimit);
    EXPECT_EQ(r.out, kBanner + c.message) << c.message;
    EXPECT_EQ(r.err, c.reason.empty()
                         ? ""
                         : std::string(merivane::kNotePrefix) + c.reason + "\n")
        << c.message;
    EXPECT_EQ(r.status, c.status) << c.message;
  }
  fs::permissions(dir_ / "ro", fs::perms::owner_all);
}

// A FIFO, standard output and other devices are written as streams, as
// they are, and nothing of them is truncated.
TEST_F(MerivaneTest, OutputToAStream) {
  const std::string input = "\"G\"\r\n\"c\"\r\n80012345 0063\r\n";
  const std::string output =
      kHeader + "*S????????|G\r\n-c\r\n80012345 0063\r\n";
  writeFile(dir_ / "in.txt", input);

  // The messages and the cheat file share the pipe, in the order they
  // were written.
  Result r = run(dir_, {"in.txt", "/dev/stdout"});
  EXPECT_EQ(r.out, kBanner + output + kDone);
  EXPECT_EQ(r.status, 0);

  r = run(dir_, {"in.txt", "/dev/null"});
  EXPECT_EQ(r.out, kBanner + kDone);
  EXPECT_EQ(r.status, 0);
  // One device as the input and the output both is no file to lose.
  r = run(dir_, {"/dev/null", "/dev/null"});
  EXPECT_EQ(r.out, kBanner + kDone);
  EXPECT_EQ(r.status, 0);

  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  std::string fromFifo;
  std::thread reader([&] {
    int fd = open((dir_ / "fifo").c_str(), O_RDONLY);
    if (fd < 0) return;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
      fromFifo.append(buffer, n);
    close(fd);
  });
  r = run(dir_, {"in.txt", "fifo"});
  // Had the run not opened the FIFO, the reader would wait for ever.
  int unblock = open((dir_ / "fifo").c_str(), O_WRONLY | O_NONBLOCK);
  if (unblock >= 0) close(unblock);
  reader.join();
  EXPECT_EQ(r.out, kBanner + kDone);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(fromFifo, output);
  EXPECT_EQ(readFile(dir_ / "in.txt"), input);
}

TEST_F(MerivaneTest, OutputNamingTheInputIsRefused) {
  const std::string input = "\"G\"\r\n\"c\"\r\n80012345 0063\r\n.end\r\n";
  writeFile(dir_ / "in.txt", input);
  fs::create_directory(dir_ / "sub");
  fs::create_symlink("in.txt", dir_ / "link.txt");
  fs::create_hard_link(dir_ / "in.txt", dir_ / "hard.txt");
  const std::string absolute = (dir_ / "in.txt").string();
  for (const std::string& outfile :
       std::vector<std::string>{"in.txt", "./in.txt", "sub/../in.txt",
                                "link.txt", "hard.txt", absolute}) {
    Result r = run(dir_, {"in.txt", outfile});
    EXPECT_EQ(r.out, kBanner + messageOf(RunStatus::SameFile, outfile));
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(readFile(dir_ / "in.txt"), input) << outfile;
  }
  // Through the link as the input, too.
  Result r = run(dir_, {"link.txt", "in.txt"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(readFile(dir_ / "in.txt"), input);
}

// The messages go to standard output, so a cheat file written to the file
// that standard output writes to would lose its start to the last message.
TEST_F(MerivaneTest, OutputThatIsStandardOutputIsRefused) {
  const std::string input = "\"G\"\r\n\"c\"\r\n80012345 0063\r\n.end\r\n";
  writeFile(dir_ / "in.txt", input);
  fs::create_symlink("both.out", dir_ / "link.out");
  for (const std::string& outfile :
       std::vector<std::string>{"both.out", "link.out", "/dev/stdout"}) {
    Result r = run(dir_, {"in.txt", outfile}, RLIM_INFINITY, dir_ / "both.out");
    EXPECT_EQ(r.status, 3) << outfile;
    EXPECT_EQ(readFile(dir_ / "both.out"),
              kBanner + messageOf(RunStatus::SameAsMessages, outfile))
        << outfile;
  }
  EXPECT_EQ(readFile(dir_ / "in.txt"), input);
  // Another file is written as ever, with the messages in their own.
  Result r = run(dir_, {"in.txt", "out.cht"}, RLIM_INFINITY, dir_ / "both.out");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(readFile(dir_ / "both.out"), kBanner + kDone);
  EXPECT_EQ(readFile(dir_ / "out.cht"),
            merivane::testing_support::referenceConvert(input));
}

TEST_F(MerivaneTest, ConvertsAndOverwrites) {
  struct Case {
    std::string input;
    std::string output;
  } cases[] = {
      {"", kHeader},
      {"\"G\"\n\"c\"\n80012345 0063\n",
       kHeader + "*S????????|G\r\n-c\r\n80012345 0063\r\n"},
      {"# only\r\n\x1a garbage", kHeader + "# only\r\n"},
  };
  for (const Case& c : cases) {
    writeFile(dir_ / "-in.txt", c.input);
    writeFile(dir_ / "-out.cht", std::string(5000, 'o'));
    Result r = run(dir_, {"-in.txt", "-out.cht"});
    EXPECT_EQ(r.out, kBanner + kDone);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(dir_ / "-out.cht"), c.output);
  }
}

TEST_F(MerivaneTest, ConvertsTheExample) {
  const fs::path examples = fs::path(MERIVANE_SOURCE_DIR) / "examples";
  Result r = run(dir_, {(examples / "example.txt").string(), "example.cht"});
  EXPECT_EQ(r.out, kBanner + kDone);
  // A clean list: not a word on standard error.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(readFile(dir_ / "example.cht"), readFile(examples / "example.cht"));
}

// What the cheat file leaves out goes to standard error, in the form
// compilers give; standard output, the cheat file and the status stay as
// they are without it.
TEST_F(MerivaneTest, NotesGoToStandardError) {
  struct Case {
    const char* name;
    std::string input;
    std::string notes;
  } cases[] = {
      {"lines ignored and a cheat with no code line",
       "\"Moon jump\"\r\n\"On\"\r\nd0012345 0010\r\n80012346 0200\r\n"
       "\"Off\"\r\n  80012346 0000\r\n.END\r\n",
       noteOn("codes.txt", 3,
              ignoredFor(IgnoredBecause::LowerCaseCode,
                         merivane::kNoteLosesCondition)) +
           noteOn("codes.txt", 5, merivane::kNoteCheatWithoutCode) +
           noteOn(
               "codes.txt", 6,
               ignoredFor(IgnoredBecause::Indented, merivane::kNoteLosesCode)) +
           noteOn("codes.txt", 7, ignoredFor(IgnoredBecause::EndNotLowerCase))},
      {"a value to choose", "\"G\"\n\"Lives\"\n80069E20 00??\n",
       noteOn("codes.txt", 3, merivane::kNoteValueToChoose)},
      {"empty", "", noteOn("codes.txt", merivane::kNoteEmpty)},
      {"only ignored lines", "hello\n",
       noteOn("codes.txt", 1, ignoredFor(IgnoredBecause::NoKind)) +
           noteOn("codes.txt", merivane::kNoteNothingConverted)},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       noteOn("codes.txt", merivane::kNoteLooksBinary)},
  };
  for (const Case& c : cases) {
    writeFile(dir_ / "codes.txt", c.input);
    Result r = run(dir_, {"codes.txt", "codes.cht"});
    EXPECT_EQ(r.out, kBanner + kDone) << c.name;
    EXPECT_EQ(r.err, c.notes) << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(readFile(dir_ / "codes.cht"),
              merivane::testing_support::referenceConvert(c.input))
        << c.name;
  }
  // Ten lines ignored, then a count of the rest.
  std::string many;
  std::string notes;
  for (int i = 1; i <= 25; ++i) {
    many += "x\n";
    if (i <= 10) {
      notes += noteOn("codes.txt", i, ignoredFor(IgnoredBecause::NoKind));
    }
  }
  notes +=
      noteOn("codes.txt", "15 " + std::string(merivane::kNoteMoreIgnored.many));
  many += "# a comment converts\n";
  writeFile(dir_ / "codes.txt", many);
  Result r = run(dir_, {"codes.txt", "codes.cht"});
  EXPECT_EQ(r.out, kBanner + kDone);
  EXPECT_EQ(r.err, notes);
  // No notes where the list is not converted, but the system's reason.
  r = run(dir_, {"missing.txt", "codes.cht"});
  EXPECT_EQ(r.err, noteOn("missing.txt", strerror(ENOENT)));
  EXPECT_EQ(r.status, 2);
  r = run(dir_, {"codes.txt", "codes.txt"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 3);
}

// The list with a note of every kind (testdata/): what the program prints
// for it on standard error is notes.stderr, byte for byte.
TEST_F(MerivaneTest, TheListWithANoteOfEveryKind) {
  const fs::path testdata = fs::path(MERIVANE_SOURCE_DIR) / "testdata";
  const std::string list = readFile(testdata / "notes.txt");
  writeFile(dir_ / "notes.txt", list);
  Result r = run(dir_, {"notes.txt", "notes.cht"});
  EXPECT_EQ(r.out, kBanner + kDone);
  EXPECT_EQ(r.err, readFile(testdata / "notes.stderr"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(readFile(dir_ / "notes.cht"),
            merivane::testing_support::referenceConvert(list));
}

// Every list of the fuzz corpus converts as it did before the notes: the
// fixed messages, status 0 and the cheat file the conversion defines, with
// the notes, each a line of its own, on standard error alone.
TEST_F(MerivaneTest, EveryCorpusListKeepsItsOutputAndStatus) {
  const fs::path corpus = fs::path(MERIVANE_SOURCE_DIR) / "fuzz" / "corpus";
  int lists = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    const std::string input = readFile(entry.path());
    writeFile(dir_ / "in.txt", input);
    Result r = run(dir_, {"in.txt", "out.cht"});
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(r.out, kBanner + kDone) << name;
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_TRUE(readFile(dir_ / "out.cht") ==
                merivane::testing_support::referenceConvert(input))
        << name;
    std::istringstream notes(r.err);
    int count = 0;
    for (std::string line; std::getline(notes, line); ++count) {
      EXPECT_EQ(line.rfind(std::string(merivane::kNotePrefix) + "in.txt", 0),
                0u)
          << name << ": " << line;
    }
    // Ten of each kind, two counts and a word on the whole list at most.
    EXPECT_LE(count, 23) << name;
    ++lists;
  }
  EXPECT_GE(lists, 10);
}

TEST_F(MerivaneTest, ReadErrorIsReported) {
  // /proc/self/mem opens, and reading it at offset 0 fails with EIO.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
  Result r = run(dir_, {"/proc/self/mem", "out.cht"});
  EXPECT_EQ(r.out, kBanner + messageOf(RunStatus::CantRead, "/proc/self/mem"));
  EXPECT_EQ(r.status, 4);
}

TEST_F(MerivaneTest, FullDeviceIsReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  writeFile(dir_ / "in.txt", "\"G\"\n\"c\"\n80012345 0063\n.end\n");
  Result r = run(dir_, {"in.txt", "/dev/full"});
  EXPECT_EQ(r.out, kBanner + messageOf(RunStatus::CantWrite, "/dev/full"));
  EXPECT_EQ(r.status, 5);
}

// A write fault at every point of the output: the file-size limit set at
// each byte count of the output in turn.
class WriteFaultTest : public MerivaneTest {
 protected:
  // Runs with each limit in |limits| and checks the outcome against the
  // output of a run with no limit.
  void sweep(const std::string& input, const std::vector<std::size_t>& limits) {
    writeFile(dir_ / "in.txt", input);
    const std::string expected =
        merivane::testing_support::referenceConvert(input);
    for (std::size_t limit : limits) {
      Result r = run(dir_, {"in.txt", "out.cht"}, limit);
      std::string written = readFile(dir_ / "out.cht");
      if (limit < expected.size()) {
        ASSERT_EQ(r.out, kBanner + messageOf(RunStatus::CantWrite, "out.cht"))
            << "limit " << limit;
        ASSERT_EQ(r.status, 5) << "limit " << limit;
        // What was written is the output so far, uncorrupted.
        ASSERT_EQ(written, expected.substr(0, written.size()))
            << "limit " << limit;
      } else {
        ASSERT_EQ(r.out, kBanner + kDone) << "limit " << limit;
        ASSERT_EQ(r.status, 0) << "limit " << limit;
        ASSERT_EQ(written, expected) << "limit " << limit;
      }
      ASSERT_EQ(readFile(dir_ / "in.txt"), input);
    }
  }
};

TEST_F(WriteFaultTest, EveryPointOfASmallOutput) {
  const std::string input =
      "# small\r\n\"Game\"\r\n\"Infinite Lives\"\r\n80012345 0063\r\n"
      "\"Max Gold\"\r\nD0012345 FFFF\r\n80012346 0001\r\n.end\r\n";
  const std::size_t size =
      merivane::testing_support::referenceConvert(input).size();
  std::vector<std::size_t> limits;
  for (std::size_t limit = 0; limit <= size + 1; ++limit)
    limits.push_back(limit);
  sweep(input, limits);
}

TEST_F(WriteFaultTest, BufferBoundariesOfALargeOutput) {
  std::string input;
  for (int game = 0; input.size() < 300 * 1000; ++game) {
    input += "\"Game " + std::to_string(game) + "\"\r\n\"Cheat\"\r\n";
    for (int code = 0; code < 6; ++code) input += "80012345 0063\r\n";
    input += ".end\r\n";
  }
  const std::size_t size =
      merivane::testing_support::referenceConvert(input).size();
  std::vector<std::size_t> limits = {0, 1, size - 1, size, size + 1};
  for (std::size_t block = 64 * 1024; block < size; block += 64 * 1024) {
    for (std::size_t limit : {block - 1, block, block + 1})
      limits.push_back(limit);
  }
  std::mt19937 rng(5);
  for (int i = 0; i < 20; ++i) limits.push_back(rng() % size);
  sweep(input, limits);
}

// Whatever a user feeds it, a run ends with status 0, the output the
// conversion defines, and memory no larger than for a tiny input.  Each
// input is made afresh and let go before the run, so that the test's own
// memory, which a forked child starts out with, is the same for every run.
TEST_F(MerivaneTest, HostileInputs) {
  const auto randomBytes = [] {
    std::mt19937 rng(7);
    std::string bytes(2 * 1000 * 1000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
  };
  const auto endLines = [] {
    std::string ends;
    for (int i = 0; i < 2 * 1000 * 1000; ++i) ends += ".end\n";
    return ends;
  };
  const std::size_t k50MB = 50 * 1000 * 1000;
  struct Case {
    const char* name;
    std::function<std::string()> make;
  } cases[] = {
      {"tiny", [] { return std::string("\"G\"\n"); }},
      {"random bytes", randomBytes},
      {"only NUL bytes", [] { return std::string(1000 * 1000, '\0'); }},
      {"only CR bytes", [] { return std::string(1000 * 1000, '\r'); }},
      {"one 50 MB line without a line end",
       [&] { return "8" + std::string(k50MB, '0'); }},
      {"one 50 MB quoted line", [&] { return "\"" + std::string(k50MB, 'q'); }},
      {"only a quote", [] { return std::string("\""); }},
      {"millions of .end lines", endLines},
  };
  long tinyKiB = 0;
  for (const Case& c : cases) {
    writeFile(dir_ / "in.txt", c.make());
    Result r = run(dir_, {"in.txt", "out.cht"});
    EXPECT_EQ(r.out, kBanner + kDone) << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_TRUE(readFile(dir_ / "out.cht") ==
                merivane::testing_support::referenceConvert(c.make()))
        << c.name;
    if (tinyKiB == 0) tinyKiB = r.peakKiB;
    ASSERT_GT(tinyKiB, 0) << "no memory figure from the system";
    // AddressSanitizer holds on to freed memory, the test's among it, so
    // under it the figure says nothing of the program.
    if (!kSanitized) {
      EXPECT_LT(r.peakKiB, tinyKiB + 2048) << c.name;
    }
  }
}

}  // namespace
