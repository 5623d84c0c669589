#include "run/run.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "convert/code_list_converter.h"
#include "convert/line_grammar.h"
#include "textfile/memory_stream.h"

namespace merivane {
namespace {

// Keeps each message printed, whole, with the path it names in <>: a
// platform prints the path apart from the texts around it.
class MessagePrinter {
 public:
  void print(std::string_view text) { printed.emplace_back(text); }
  void print(std::string_view before, const std::string& path,
             std::string_view after) {
    printed.push_back(std::string(before) + "<" + path + ">" +
                      std::string(after));
  }

  std::vector<std::string> printed;
};

// Files in memory, by name, and a log of what a run does with them.
struct Disk {
  std::map<std::string, std::string> files;
  // Other names of files: a link, or another spelling.
  std::map<std::string, std::string> otherNames;
  std::set<std::string> cannotCreate;
  std::string messagesGoTo;  // the file standard output writes to
  bool readFails = false;
  bool writeFails = false;
  bool closeFails = false;
  std::vector<std::string> log;

  std::string fileNamed(const std::string& name) const {
    auto other = otherNames.find(name);
    return other == otherNames.end() ? name : other->second;
  }
};

Disk* disk = nullptr;

// A file on the disk above, which a run opens as it opens a platform's.
class MemoryFile {
 public:
  MemoryFile() = default;
  ~MemoryFile() {
    if (open_) disk->log.push_back("close " + name_ + " unchecked");
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  // The disk in memory gives no system's reason for its failures.
  SystemError lastError() const { return {}; }

  bool openForReading(const std::string& path) {
    name_ = disk->fileNamed(path);
    if (disk->files.count(name_) == 0) return false;
    disk->log.push_back("open " + name_);
    open_ = true;
    return true;
  }
  // Opens the file first, as a platform does, and only then sees which it
  // is; empties it only when it may.
  WriteOpen openForWriting(const std::string& path, const MemoryFile* input) {
    name_ = disk->fileNamed(path);
    if (disk->cannotCreate.count(name_) != 0) return WriteOpen::Failed;
    disk->log.push_back("open " + name_ + " for writing");
    if (input != nullptr && input->name_ == name_) return WriteOpen::SameFile;
    if (name_ == disk->messagesGoTo) return WriteOpen::StandardOutput;
    disk->files[name_].clear();
    open_ = true;
    return WriteOpen::Opened;
  }
  // Knows the name alone: another name of the file is seen at its open.
  bool isNamedBy(const std::string& path) const {
    return open_ && path == name_;
  }
  IoStatus readSome(char* buffer, std::size_t capacity, std::size_t* length) {
    if (disk->readFails) return IoStatus::Error;
    const std::string& bytes = disk->files[name_];
    *length = std::min(capacity, bytes.size() - read_);
    bytes.copy(buffer, *length, read_);
    read_ += *length;
    return IoStatus::Ok;
  }
  IoStatus writeAll(const char* data, std::size_t length) {
    if (disk->writeFails) return IoStatus::Error;
    disk->files[name_].append(data, length);
    return IoStatus::Ok;
  }
  IoStatus close() {
    disk->log.push_back("close " + name_);
    open_ = false;
    return disk->closeFails ? IoStatus::Error : IoStatus::Ok;
  }

 private:
  std::string name_;
  bool open_ = false;
  std::size_t read_ = 0;
};

DesktopRunBuffers buffers;

constexpr std::string_view kList = "\"Game\"\n\"Cheat\"\n80012345 0063\n.end\n";
// The cheat file's header as the writer writes it, with CR LF.
const std::string kHeader =
    std::string(FileHeader.substr(0, FileHeader.size() - 1)) + "\r\n";
const std::string kCheatFile =
    kHeader + "*S????????|Game\r\n-Cheat\r\n80012345 0063\r\n--\r\n**\r\n\r\n";

// The message of |status|, in the core's words (outcomeOf), as
// MessagePrinter keeps it: naming |path| in <>, or none for none.
std::string messageOf(RunStatus status, const std::string& path = "") {
  const Outcome outcome = outcomeOf(status);
  if (path.empty()) return std::string(outcome.text);
  return std::string(outcome.text) + "<" + path + ">" +
         std::string(outcome.after);
}

TEST(RunTest, EachStatusPrintsOneMessageAndGivesItsExitStatus) {
  struct Case {
    RunStatus status;
    std::string path;  // the path the message names, or none
    int exitStatus;
  } cases[] = {
      {RunStatus::Converted, "", 0},
      {RunStatus::CantOpen, "in.txt", 2},
      {RunStatus::SameFile, "out.cht", 3},
      {RunStatus::SameAsMessages, "out.cht", 3},
      {RunStatus::CantCreate, "out.cht", 3},
      {RunStatus::CantRead, "in.txt", 4},
      {RunStatus::CantWrite, "out.cht", 5},
  };
  std::set<std::string> messages;
  for (const Case& c : cases) {
    MessagePrinter printer;
    const std::string infile = "in.txt";
    const std::string outfile = "out.cht";
    const std::string message = messageOf(c.status, c.path);
    EXPECT_EQ(reportOutcome(c.status, infile, outfile, &printer), c.exitStatus)
        << message;
    EXPECT_EQ(printer.printed, std::vector<std::string>{message});
    // One line of its own, with its LF, for every status.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    EXPECT_TRUE(messages.insert(message).second) << message;
    EXPECT_EQ(outcomeOf(c.status).path == NamedPath::None, c.path.empty())
        << message;
  }
}

TEST(RunTest, ArgumentsOtherThanTwoPrintTheUsageAndTouchNoFile) {
  const char* argv[] = {"merivane", "in.txt", "out.cht", "more.cht"};
  for (int argc : {1, 2, 4}) {
    Disk memory;
    memory.files["in.txt"] = std::string(kList);
    disk = &memory;
    MessagePrinter printer;
    MessagePrinter notes;
    const int status = runCommandLine<MemoryFile, std::string>(
        argc, argv, &printer, &notes, buffers.storage());
    EXPECT_EQ(status, kUsageStatus) << argc;
    EXPECT_TRUE(notes.printed.empty()) << argc;
    EXPECT_EQ(printer.printed, (std::vector<std::string>{std::string(kBanner),
                                                         std::string(kUsage)}));
    EXPECT_TRUE(memory.log.empty()) << argc;
    EXPECT_EQ(memory.files.size(), 1u);
  }
}

TEST(RunTest, TheBannerNamesTheProgram) {
  EXPECT_EQ(kBanner.substr(0, 11), "\nmerivane v");
  EXPECT_GT(kBanner.size(), 12u);
  EXPECT_EQ(kBanner.back(), '\n');
}

// The steps of a run over two files: what is opened, created and closed,
// in which order, and what becomes of the output.
TEST(RunTest, OpensAndClosesInOrderAndCreatesNothingItShouldNot) {
  struct Case {
    const char* name;
    const char* outfile;
    void (*arrange)(Disk*);
    std::string message;
    int exitStatus;
    std::vector<std::string> log;
    bool outputMade;  // out.cht exists after the run
    std::string output;
  } cases[] = {
      {"converted",
       "out.cht",
       [](Disk*) {},
       messageOf(RunStatus::Converted),
       0,
       {"open in.txt", "open out.cht for writing", "close out.cht",
        "close in.txt"},
       true,
       kCheatFile},
      {"no input",
       "out.cht",
       [](Disk* d) { d->files.erase("in.txt"); },
       messageOf(RunStatus::CantOpen, "in.txt"),
       2,
       {},
       false,
       ""},
      {"the output named as the input",
       "in.txt",
       [](Disk*) {},
       messageOf(RunStatus::SameFile, "in.txt"),
       3,
       {"open in.txt", "close in.txt unchecked"},
       false,
       ""},
      {"the output another name of the input",
       "link.txt",
       [](Disk* d) { d->otherNames["link.txt"] = "in.txt"; },
       messageOf(RunStatus::SameFile, "link.txt"),
       3,
       {"open in.txt", "open in.txt for writing", "close in.txt unchecked"},
       false,
       ""},
      {"the output where the messages go",
       "out.cht",
       [](Disk* d) { d->messagesGoTo = "out.cht"; },
       messageOf(RunStatus::SameAsMessages, "out.cht"),
       3,
       {"open in.txt", "open out.cht for writing", "close in.txt unchecked"},
       false,
       ""},
      {"the output cannot be created",
       "out.cht",
       [](Disk* d) { d->cannotCreate.insert("out.cht"); },
       messageOf(RunStatus::CantCreate, "out.cht"),
       3,
       {"open in.txt", "close in.txt unchecked"},
       false,
       ""},
      {"a read fails",
       "out.cht",
       [](Disk* d) { d->readFails = true; },
       messageOf(RunStatus::CantRead, "in.txt"),
       4,
       {"open in.txt", "open out.cht for writing", "close out.cht",
        "close in.txt"},
       true,
       kHeader},
      {"a write fails",
       "out.cht",
       [](Disk* d) { d->writeFails = true; },
       messageOf(RunStatus::CantWrite, "out.cht"),
       5,
       {"open in.txt", "open out.cht for writing", "close out.cht",
        "close in.txt"},
       true,
       ""},
      {"the close fails",
       "out.cht",
       [](Disk* d) { d->closeFails = true; },
       messageOf(RunStatus::CantWrite, "out.cht"),
       5,
       {"open in.txt", "open out.cht for writing", "close out.cht",
        "close in.txt"},
       true,
       kCheatFile},
  };
  for (const Case& c : cases) {
    Disk memory;
    memory.files["in.txt"] = std::string(kList);
    c.arrange(&memory);
    disk = &memory;
    const char* argv[] = {"merivane", "in.txt", c.outfile};
    MessagePrinter printer;
    MessagePrinter notes;
    const int status = runCommandLine<MemoryFile, std::string>(
        3, argv, &printer, &notes, buffers.storage());
    EXPECT_EQ(status, c.exitStatus) << c.name;
    // The list is clean: no run has a note to print.
    EXPECT_TRUE(notes.printed.empty()) << c.name;
    EXPECT_EQ(printer.printed,
              (std::vector<std::string>{std::string(kBanner), c.message}))
        << c.name;
    EXPECT_EQ(memory.log, c.log) << c.name;
    EXPECT_EQ(memory.files.count("out.cht") != 0, c.outputMade) << c.name;
    if (c.outputMade) {
      EXPECT_EQ(memory.files["out.cht"], c.output) << c.name;
    }
    // The input is never written to.
    if (memory.files.count("in.txt") != 0) {
      EXPECT_EQ(memory.files["in.txt"], kList) << c.name;
    }
  }
}

// Keeps the lines a conversion leaves out.
class IgnoredLines : public LineObserver {
 public:
  void ignoredLine(std::uint64_t lineNumber, std::string_view firstPiece,
                   IgnoredBecause) override {
    lines.push_back(std::to_string(lineNumber) + ":" + std::string(firstPiece));
  }
  std::vector<std::string> lines;
};

TEST(RunTest, StreamsConvertInTheStorageGiven) {
  struct Case {
    const char* name;
    std::size_t readSize;
    std::size_t writeSize;
    RunStatus status;
    std::string output;
  } cases[] = {
      {"room enough", sizeof buffers.read, sizeof buffers.write,
       RunStatus::Converted, kCheatFile},
      {"a small window and buffer", TextLineReader::storageFor(1),
       TextLineWriter::storageFor(1), RunStatus::Converted, kCheatFile},
      {"no read storage", 0, sizeof buffers.write, RunStatus::CantRead,
       kHeader},
      {"no write storage", sizeof buffers.read, 0, RunStatus::CantWrite, ""},
  };
  for (const Case& c : cases) {
    StringSource source("\"Game\"\nbad\n\"Cheat\"\n80012345 0063\n.end\n");
    StringSink sink;
    IgnoredLines ignored;
    const RunStorage storage = {buffers.read, c.readSize, buffers.write,
                                c.writeSize};
    EXPECT_EQ(convertStreams(&source, &sink, storage, &ignored), c.status)
        << c.name;
    EXPECT_TRUE(sink.closed()) << c.name;
    EXPECT_EQ(sink.contents(), c.output) << c.name;
    if (c.status == RunStatus::Converted) {
      EXPECT_EQ(ignored.lines, std::vector<std::string>{"2:bad"}) << c.name;
    }
  }
}

}  // namespace
}  // namespace merivane
