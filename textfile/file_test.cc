#include "textfile/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace merivane {
namespace {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::path(::testing::TempDir()) /
        ("merivane-file-" +
         std::string(
             ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  fs::path dir_;
};

TEST_F(FileTest, WritesAndReadsBackEveryByte) {
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
  const fs::path path = dir_ / "bytes";
  {
    File out;
    ASSERT_EQ(out.openForWriting(path.c_str(), nullptr), WriteOpen::Opened);
    EXPECT_EQ(out.writeAll(bytes.data(), bytes.size()), IoStatus::Ok);
    EXPECT_EQ(out.close(), IoStatus::Ok);
    EXPECT_FALSE(out.isOpen());
  }
  File in;
  ASSERT_TRUE(in.openForReading(path.c_str()));
  std::string back;
  char buffer[4096];
  for (;;) {
    std::size_t n = 0;
    ASSERT_EQ(in.readSome(buffer, sizeof buffer, &n), IoStatus::Ok);
    if (n == 0) break;
    back.append(buffer, n);
  }
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(in.close(), IoStatus::Ok);
}

TEST_F(FileTest, OpeningForWritingTruncates) {
  const fs::path path = dir_ / "old";
  const fs::path input = dir_ / "input";
  std::ofstream(path) << "old content that must go";
  std::ofstream(input) << "the input";
  File in;
  ASSERT_TRUE(in.openForReading(input.c_str()));
  File out;
  ASSERT_EQ(out.openForWriting(path.c_str(), &in), WriteOpen::Opened);
  EXPECT_EQ(out.writeAll("new", 3), IoStatus::Ok);
  EXPECT_EQ(out.close(), IoStatus::Ok);
  EXPECT_EQ(contents(path), "new");
  EXPECT_EQ(contents(input), "the input");
}

TEST_F(FileTest, WhatCannotBeOpened) {
  File file;
  EXPECT_FALSE(file.openForReading((dir_ / "missing").c_str()));
  EXPECT_FALSE(file.openForReading(dir_.c_str()));  // a directory is no list
  EXPECT_EQ(
      file.openForWriting((dir_ / "no" / "such" / "folder").c_str(), nullptr),
      WriteOpen::Failed);
  EXPECT_EQ(file.openForWriting(dir_.c_str(), nullptr), WriteOpen::Failed);
  EXPECT_FALSE(file.isOpen());
}

// Every name of the input is recognized, by the name before the output is
// opened and by the open output itself; and the input keeps every byte.
TEST_F(FileTest, TheInputUnderAnyNameIsNeverTruncated) {
  const std::string text = "\"G\"\r\n80012345 0063\r\n";
  const fs::path input = dir_ / "in.txt";
  std::ofstream(input, std::ios::binary) << text;
  fs::create_directory(dir_ / "sub");
  std::vector<fs::path> names = {input, dir_ / "." / "in.txt",
                                 dir_ / "sub" / ".." / "in.txt"};
  std::error_code error;
  fs::create_hard_link(input, dir_ / "hard.txt", error);
  if (!error) names.push_back(dir_ / "hard.txt");
  fs::create_symlink(input, dir_ / "link.txt", error);
  if (!error) names.push_back(dir_ / "link.txt");
  File in;
  ASSERT_TRUE(in.openForReading(input.c_str()));
  for (const fs::path& name : names) {
    EXPECT_TRUE(in.isNamedBy(name.c_str())) << name;
    // As if the name had come to mean the input only after it was looked
    // at: the open file is refused, and nothing of it is lost.
    File out;
    EXPECT_EQ(out.openForWriting(name.c_str(), &in), WriteOpen::SameFile)
        << name;
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(contents(input), text) << name;
  }
  std::ofstream(dir_ / "other.txt") << "other";
  EXPECT_FALSE(in.isNamedBy((dir_ / "other.txt").c_str()));
  EXPECT_FALSE(in.isNamedBy((dir_ / "missing.txt").c_str()));
  EXPECT_FALSE(in.isNamedBy(dir_.c_str()));
}

#ifndef _WIN32
// A device or a FIFO is written as it is, never truncated; named as the
// input and the output both, it is let through, as a stream to write.
TEST_F(FileTest, DevicesAreWrittenAsTheyAre) {
  if (!fs::exists("/dev/null")) GTEST_SKIP() << "no /dev/null here";
  File in;
  ASSERT_TRUE(in.openForReading("/dev/null"));
  EXPECT_FALSE(in.isNamedBy("/dev/null"));
  File out;
  ASSERT_EQ(out.openForWriting("/dev/null", &in), WriteOpen::Opened);
  EXPECT_EQ(out.writeAll("x", 1), IoStatus::Ok);
  EXPECT_EQ(out.close(), IoStatus::Ok);
}

TEST_F(FileTest, FullDeviceFailsTheWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  File out;
  ASSERT_EQ(out.openForWriting("/dev/full", nullptr), WriteOpen::Opened);
  EXPECT_EQ(out.writeAll("x", 1), IoStatus::Error);
  EXPECT_EQ(out.close(), IoStatus::Ok);
}
#endif

}  // namespace
}  // namespace merivane
