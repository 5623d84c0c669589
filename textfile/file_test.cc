#include "textfile/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
  fs::path dir_;
};

TEST_F(FileTest, WritesAndReadsBackEveryByte) {
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
  const fs::path path = dir_ / "bytes";
  {
    File out;
    ASSERT_TRUE(out.openForWriting(path));
    EXPECT_EQ(out.writeAll(bytes.data(), bytes.size()), IoStatus::kOk);
    EXPECT_EQ(out.close(), IoStatus::kOk);
    EXPECT_FALSE(out.isOpen());
  }
  File in;
  ASSERT_TRUE(in.openForReading(path));
  std::string back;
  char buffer[4096];
  for (;;) {
    std::size_t n = 0;
    ASSERT_EQ(in.readSome(buffer, sizeof buffer, &n), IoStatus::kOk);
    if (n == 0) break;
    back.append(buffer, n);
  }
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(in.close(), IoStatus::kOk);
}

TEST_F(FileTest, OpeningForWritingTruncates) {
  const fs::path path = dir_ / "old";
  std::ofstream(path) << "old content that must go";
  File out;
  ASSERT_TRUE(out.openForWriting(path));
  EXPECT_EQ(out.writeAll("new", 3), IoStatus::kOk);
  EXPECT_EQ(out.close(), IoStatus::kOk);
  EXPECT_EQ(fs::file_size(path), 3u);
}

TEST_F(FileTest, WhatCannotBeOpened) {
  File file;
  EXPECT_FALSE(file.openForReading(dir_ / "missing"));
  EXPECT_FALSE(file.openForReading(dir_));  // a directory is not a list
  EXPECT_FALSE(file.openForWriting(dir_ / "no" / "such" / "folder"));
  EXPECT_FALSE(file.isOpen());
}

TEST_F(FileTest, FullDeviceFailsTheWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  File out;
  ASSERT_TRUE(out.openForWriting("/dev/full"));
  EXPECT_EQ(out.writeAll("x", 1), IoStatus::kError);
  EXPECT_EQ(out.close(), IoStatus::kOk);
}

}  // namespace
}  // namespace merivane
