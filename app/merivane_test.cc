// The command line end to end: the real binary, real files, real faults.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kBanner = "\nmerivane v" MERIVANE_VERSION "\n";
const std::string kDone = "completed sucessfully... bye!\n";
const std::string kHeader =
    "# cheat codes coverted from Action Replay format to PSEMU format by "
    "merivane Quillet\r\n";

struct Result {
  std::string out;
  int status = -1;
};

// Runs the binary in |dir| with |args|.  With |fileLimit| set, the file-size
// limit is set there and SIGXFSZ ignored, as `ulimit -f` with
// `trap '' XFSZ` would leave a shell.
Result run(const fs::path& dir, const std::vector<std::string>& args,
           rlim_t fileLimit = RLIM_INFINITY) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (fileLimit != RLIM_INFINITY) {
      struct rlimit limit = {fileLimit, fileLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, SIG_IGN);
    }
    std::vector<char*> argv;
    std::string binary = MERIVANE_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  Result result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
    result.out.append(buffer, n);
  close(pipeFds[0]);
  int status;
  waitpid(pid, &status, 0);
  result.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class MerivaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/merivane_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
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
    EXPECT_EQ(r.out, kBanner + " usage : merivane infile outfile\n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(entries(), std::vector<std::string>{"in.txt"});
  }
}

TEST_F(MerivaneTest, InputThatCannotBeOpened) {
  fs::create_directory(dir_ / "adir");
  writeFile(dir_ / "keep.cht", "old");
  for (std::string infile : {"missing.txt", "adir", "-n"}) {
    for (std::string outfile : {"new.cht", "keep.cht"}) {
      Result r = run(dir_, {infile, outfile});
      EXPECT_EQ(r.out, kBanner + "cant open " + infile + " exiting\n");
      EXPECT_EQ(r.status, 2);
      EXPECT_FALSE(fs::exists(dir_ / "new.cht"));
      EXPECT_EQ(readFile(dir_ / "keep.cht"), "old");
    }
  }
}

TEST_F(MerivaneTest, OutputThatCannotBeCreated) {
  writeFile(dir_ / "in.txt", "\"G\"\n");
  fs::create_directory(dir_ / "adir");
  for (std::string outfile : {"nodir/out.cht", "adir", "adir/"}) {
    Result r = run(dir_, {"in.txt", outfile});
    EXPECT_EQ(r.out, kBanner + "cant create " + outfile + " exiting\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(readFile(dir_ / "in.txt"), "\"G\"\n");
  }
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
    EXPECT_EQ(r.out, kBanner + "cant create " + outfile +
                         " same file as infile exiting\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(readFile(dir_ / "in.txt"), input) << outfile;
  }
  // Through the link as the input, too.
  Result r = run(dir_, {"link.txt", "in.txt"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(readFile(dir_ / "in.txt"), input);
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
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(readFile(dir_ / "example.cht"), readFile(examples / "example.cht"));
}

TEST_F(MerivaneTest, ReadErrorIsReported) {
  // /proc/self/mem opens, and reading it at offset 0 fails with EIO.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
  Result r = run(dir_, {"/proc/self/mem", "out.cht"});
  EXPECT_EQ(r.out, kBanner + "cant read /proc/self/mem exiting\n");
  EXPECT_EQ(r.status, 4);
}

TEST_F(MerivaneTest, FullDeviceIsReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  writeFile(dir_ / "in.txt", "\"G\"\n\"c\"\n80012345 0063\n.end\n");
  Result r = run(dir_, {"in.txt", "/dev/full"});
  EXPECT_EQ(r.out, kBanner + "cant write /dev/full exiting\n");
  EXPECT_EQ(r.status, 5);
}

}  // namespace
