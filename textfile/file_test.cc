/*
 * Checks the file layer against the real file system: opening, reading, writing and closing
 * through File, and the folder, rename and remove calls around it. The fixture gives a test a
 * fresh folder of its own. Files are mostly prepared and inspected there with the standard
 * library, so that a fault in File cannot hide itself by reading back what it wrote wrongly. The
 * tests at the end rest on POSIX links, devices and error numbers and are compiled out on Windows.
 */
#include "textfile/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
    // The test's own name is part of the path, so that two tests of this fixture never share a
    // folder.
    dir_ =
        fs::path(::testing::TempDir()) /
        ("merivane-file-" +
         std::string(
             ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was cut short leaves its folder behind; files left in it would upset tests such
    // as the one that lists the folder.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A file that cannot be opened gives an empty string here, the same as an empty file.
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
  // 7 and 256 share no factor, so every 256 bytes in a row hold each byte value once, line ends
  // and the zero byte among them: a text mode conversion anywhere would show.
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
  // 70000 bytes are more than one buffer holds: with full reads, 17 of 4096 bytes and one of 368.
  // Only a length of 0 means the end; a short read does not.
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
  // |in| is open on another file, so the comparison of identities must let this one through to be
  // truncated.
  ASSERT_EQ(out.openForWriting(path.c_str(), &in), WriteOpen::Opened);
  EXPECT_EQ(out.writeAll("new", 3), IoStatus::Ok);
  EXPECT_EQ(out.close(), IoStatus::Ok);
  // Without the truncation the three bytes would only cover the start: "new content that must go".
  EXPECT_EQ(contents(path), "new");
  EXPECT_EQ(contents(input), "the input");
}

TEST_F(FileTest, WhatCannotBeOpened) {
  File file;
  EXPECT_FALSE(file.openForReading((dir_ / "missing").c_str()));
  // On POSIX the open itself succeeds, and it is the directory flag from identify that makes this
  // fail.
  EXPECT_FALSE(file.openForReading(dir_.c_str()));  // a directory is no list
  EXPECT_EQ(
      file.openForWriting((dir_ / "no" / "such" / "folder").c_str(), nullptr),
      WriteOpen::Failed);
  EXPECT_EQ(file.openForWriting(dir_.c_str(), nullptr), WriteOpen::Failed);
  // The descriptor is stored only after all checks have passed, so one File can go through several
  // failed opens and still be closed.
  EXPECT_FALSE(file.isOpen());
}

// Every name of the input is recognized, by the name before the output is
// opened and by the open output itself; and the input keeps every byte.
TEST_F(FileTest, TheInputUnderAnyNameIsNeverTruncated) {
  const std::string text = "\"G\"\r\n80012345 0063\r\n";
  const fs::path input = dir_ / "in.txt";
  std::ofstream(input, std::ios::binary) << text;
  fs::create_directory(dir_ / "sub");
  // Joining paths does not simplify "." or "..", so these spellings reach the system as written;
  // "sub" has to exist for the last one to resolve.
  std::vector<fs::path> names = {input, dir_ / "." / "in.txt",
                                 dir_ / "sub" / ".." / "in.txt"};
  // With an error code the link calls do not throw: where links cannot be made, that name is left
  // out and the others are still tested.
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
  // A missing path has no known identity, and a folder's is not that of a regular file; neither
  // can match.
  EXPECT_FALSE(in.isNamedBy((dir_ / "missing.txt").c_str()));
  EXPECT_FALSE(in.isNamedBy(dir_.c_str()));
}

// Each failure keeps the system's reason, which the platform puts in words.
TEST_F(FileTest, AFailureKeepsItsReason) {
  char words[256];
  File file;
  EXPECT_FALSE(file.lastError().failed());
  ASSERT_FALSE(file.openForReading((dir_ / "missing").c_str()));
  // Copied, because the failures below overwrite the reason kept in |file|.
  const SystemError missing = file.lastError();
  EXPECT_TRUE(missing.failed());
  EXPECT_FALSE(describeSystemError(missing, words, sizeof words).empty());
  ASSERT_FALSE(file.openForReading(dir_.c_str()));
  EXPECT_TRUE(file.lastError().failed());
  EXPECT_EQ(file.openForWriting((dir_ / "no" / "out").c_str(), nullptr),
            WriteOpen::Failed);
  EXPECT_TRUE(file.lastError().failed());
  SystemError error;
  std::ofstream(dir_ / "plain") << "x";
  EXPECT_FALSE(createDirectory((dir_ / "plain").c_str(), &error));
  EXPECT_TRUE(error.failed());
  // The words fit the room given, with no line end.
  const std::string_view cut = describeSystemError(missing, words, 4);
  EXPECT_LE(cut.size(), 4u);
  const std::string_view whole = describeSystemError(missing, words, 256);
  EXPECT_EQ(whole.find_first_of("\r\n"), std::string_view::npos);
#ifndef _WIN32
  EXPECT_EQ(missing.code, static_cast<unsigned long>(ENOENT));
  EXPECT_EQ(whole, std::strerror(ENOENT));
  // mkdir reports EEXIST for the plain file; makeDirectory replaces that once stat shows that it
  // is no folder.
  EXPECT_EQ(error.code, static_cast<unsigned long>(ENOTDIR));
#endif
}

// A new file, made only where no file is, renamed over another in one
// step, and removed; what a name is; a folder's names.
TEST_F(FileTest, NewFilesRenamesAndFolders) {
  const fs::path temporary = dir_ / ".G.cht.tmp";
  const fs::path target = dir_ / "G.cht";
  std::ofstream(target) << "old";
  File out;
  ASSERT_TRUE(out.createNew(temporary.c_str()));
  EXPECT_EQ(out.writeAll("new", 3), IoStatus::Ok);
  EXPECT_EQ(out.close(), IoStatus::Ok);
  File again;
  EXPECT_FALSE(again.createNew(temporary.c_str()));
  EXPECT_TRUE(again.lastError().failed());
  // The refused second creation must leave the bytes of the first as they were.
  EXPECT_EQ(contents(temporary), "new");
  EXPECT_EQ(entryAt(target.c_str()).kind, EntryKind::RegularFile);
  EXPECT_EQ(entryAt(dir_.c_str()).kind, EntryKind::Folder);
  EXPECT_EQ(entryAt((dir_ / "missing").c_str()).kind, EntryKind::Missing);

  std::vector<std::string> names;
  FolderReader reader;
  ASSERT_TRUE(reader.open(dir_.c_str()));
  for (const PathChar* name = reader.next(); name != nullptr;
       name = reader.next()) {
    // The name is valid only until the next call, hence the copy; the sort below is needed because
    // the system's order is not fixed.
    names.push_back(fs::path(name).string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".G.cht.tmp", "G.cht"}));

  EXPECT_FALSE(replaceFile(temporary.c_str(), target.c_str()).failed());
  EXPECT_EQ(contents(target), "new");
  EXPECT_FALSE(fs::exists(temporary));
  // The first rename took the temporary name away, so there is nothing left to rename.
  EXPECT_TRUE(replaceFile(temporary.c_str(), target.c_str()).failed());
  EXPECT_FALSE(removeFile(target.c_str()).failed());
  EXPECT_TRUE(removeFile(target.c_str()).failed());
  EXPECT_TRUE(fs::is_empty(dir_));
  FolderReader none;
  EXPECT_FALSE(none.open((dir_ / "missing").c_str()));
  // After a failed open the handle is null, which next treats as a folder with no names.
  EXPECT_EQ(none.next(), nullptr);
}

#ifndef _WIN32
TEST_F(FileTest, ALinkIsNotFollowed) {
  std::ofstream(dir_ / "file") << "x";
  fs::create_symlink("file", dir_ / "link");
  // Following the link would give RegularFile.
  EXPECT_EQ(entryAt((dir_ / "link").c_str()).kind, EntryKind::Other);
}

// A device or a FIFO is written as it is, never truncated; named as the
// input and the output both, it is let through, as a stream to write.
TEST_F(FileTest, DevicesAreWrittenAsTheyAre) {
  if (!fs::exists("/dev/null")) GTEST_SKIP() << "no /dev/null here";
  File in;
  ASSERT_TRUE(in.openForReading("/dev/null"));
  EXPECT_FALSE(in.isNamedBy("/dev/null"));
  File out;
  // Both identities have the same device and index, but SameFile also requires a regular file.
  ASSERT_EQ(out.openForWriting("/dev/null", &in), WriteOpen::Opened);
  EXPECT_EQ(out.writeAll("x", 1), IoStatus::Ok);
  EXPECT_EQ(out.close(), IoStatus::Ok);
}

TEST_F(FileTest, FullDeviceFailsTheWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  File out;
  ASSERT_EQ(out.openForWriting("/dev/full", nullptr), WriteOpen::Opened);
  // Linux's /dev/full opens normally and refuses every write with ENOSPC. The failed write leaves
  // the file open, so the close below still has a descriptor to release.
  EXPECT_EQ(out.writeAll("x", 1), IoStatus::Error);
  EXPECT_EQ(out.lastError().code, static_cast<unsigned long>(ENOSPC));
  EXPECT_EQ(out.close(), IoStatus::Ok);
}
#endif

}  // namespace
}  // namespace merivane
