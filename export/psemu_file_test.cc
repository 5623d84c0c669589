#include <gtest/gtest.h>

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
using testing_support::InMemoryExport;
using testing_support::ReadCheat;
using testing_support::readPsemu;

// |list| as merivane converts it.
std::string converted(const std::string& list) {
  StringSource source(list);
  StringSink sink;
  std::vector<char> read(TextLineReader::storageFor(64));
  std::vector<char> write(TextLineWriter::storageFor(64));
  EXPECT_EQ(
      convertStreams(&source, &sink,
                     {read.data(), read.size(), write.data(), write.size()}),
      RunStatus::Converted);
  return sink.contents();
}

// One file for the list, named after it, the bytes merivane writes: every
// cheat kept, a cheat with no code line and code lines in lower case too.
TEST(PsemuFileTest, OneFileOfTheListAsMerivaneWritesIt) {
  const std::string lists[] = {
      "",
      kExampleList,
      "80012345 0001\n\"G\"\n\"c\"\n80012345 00??\n\"empty\"\n.end\n\"H\"\n",
      "\"G\"\r\n\"c\"\r\nd0012345 0001\r\n8001234 1\r\n  x\r\n",
  };
  for (const std::string& list : lists) {
    InMemoryExport out;
    ASSERT_EQ(
        exportInMemory(list, psemuFormat(), &out, 16, "my list.txt", "my list"),
        ExportStatus::Ok);
    EXPECT_EQ(out.order, std::vector<std::string>{"my list.cht"}) << list;
    EXPECT_EQ(out.files["my list.cht"], converted(list)) << list;
    const auto read = readPsemu(out.files["my list.cht"]);
    EXPECT_TRUE(read.problems.empty()) << list << ": " << read.problems[0];
    for (const std::string& note : out.notes) {
      EXPECT_EQ(note.find("left out"), std::string::npos) << note;
    }
  }
  InMemoryExport out;
  ASSERT_EQ(exportInMemory(kExampleList, psemuFormat(), &out),
            ExportStatus::Ok);
  const auto read = readPsemu(out.files["codes.cht"]);
  ASSERT_EQ(read.cheats.size(), 9u);
  EXPECT_EQ(read.cheats[1],
            (ReadCheat{
                "Always First Place", {"800A1B3C 0001", "800A1B3E 0000"}, ""}));
  EXPECT_EQ(out.written, std::vector<std::string>{"codes.cht:9"});
}

// The file's name is claimed as a game's is: two lists of one name in a
// run get two files.
TEST(PsemuFileTest, TwoListsOfOneName) {
  InMemoryExport out;
  FileNames names;
  for (int i = 0; i < 2; ++i) {
    StringSource source("\"G\"\n\"c\"\n80012345 0001\n");
    std::vector<char> storage(TextLineReader::storageFor(64));
    TextLineReader reader(&source, storage.data(), storage.size());
    CheatExport exporter(&psemuFormat(), "codes.txt", "codes", &names, &out,
                         &out);
    ASSERT_EQ(exportList(&reader, &exporter), ExportStatus::Ok);
  }
  EXPECT_EQ(out.order,
            (std::vector<std::string>{"codes.cht", "codes (2).cht"}));
}

// A list that fails to read makes no file.
TEST(PsemuFileTest, AReadFailureWritesNothing) {
  InMemoryExport out;
  FileNames names;
  StringSource source("\"G\"\n\"c\"\n80012345 0001\n.end\n\"H\"\n");
  source.forceErrorAt(20);
  std::vector<char> storage(TextLineReader::storageFor(16));
  TextLineReader reader(&source, storage.data(), storage.size());
  CheatExport exporter(&psemuFormat(), "l", "l", &names, &out, &out);
  EXPECT_EQ(exportList(&reader, &exporter), ExportStatus::ReadError);
  EXPECT_TRUE(out.order.empty());
}

}  // namespace
}  // namespace merivane
