#include "export/cheat_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/file_mark.h"
#include "export/test_memory_folder.h"

namespace merivane {
namespace {

using testing_support::MemoryFolder;
using Notes = std::vector<std::string>;

const std::string kFile = madeByLine("#", "codes.txt") + "cheats = 0\n";
const std::string kMarked = markedFile("retroarch", "codes.txt", kFile);

class CheatFolderTest : public ::testing::Test {
 protected:
  CheatFolder folderFor(Replacing replacing = Replacing::OwnFilesOnly) {
    CheatFolder folder(&memory_, "retroarch", replacing, &memory_);
    folder.startList("codes.txt", "");
    return folder;
  }

  MemoryFolder memory_;
};

TEST_F(CheatFolderTest, TheFolderIsMadeWithItsFirstFile) {
  CheatFolder folder = folderFor();
  EXPECT_EQ(memory_.makes, 0);
  EXPECT_EQ(folder.writeFile("G.cht", kFile), FileStatus::Ok);
  EXPECT_EQ(folder.writeFile("H.cht", kFile), FileStatus::Ok);
  EXPECT_EQ(memory_.makes, 1);
  // Marked, renamed into place, and no temporary left.
  EXPECT_EQ(memory_.files, (std::map<std::string, std::string>{
                               {"G.cht", kMarked}, {"H.cht", kMarked}}));
  EXPECT_EQ(memory_.notes, (Notes{"written G.cht", "written H.cht"}));
  EXPECT_EQ(folder.filesWritten(), 2u);
  EXPECT_FALSE(folder.noted());
}

// A folder that cannot be made, or written into, is told of once.
TEST_F(CheatFolderTest, AFolderThatFailsIsToldOfOnce) {
  for (bool make : {true, false}) {
    memory_ = MemoryFolder();
    memory_.makeFails = make;
    memory_.createFails = !make;
    CheatFolder folder = folderFor();
    EXPECT_EQ(folder.writeFile("G.cht", kFile), FileStatus::CantCreate);
    EXPECT_EQ(folder.writeFile("H.cht", kFile), FileStatus::CantCreate);
    EXPECT_EQ(memory_.notes,
              Notes{make ? "folder: cannot create the folder: error 7"
                         : "folder: cannot create files in the folder: "
                           "error 13"});
    EXPECT_EQ(memory_.makes, 1);
    EXPECT_TRUE(memory_.files.empty());
    EXPECT_TRUE(folder.noted());
  }
}

// A write or a rename that fails leaves the old file whole, and no
// temporary; it says why.
TEST_F(CheatFolderTest, AFailedWriteLeavesTheOldFile) {
  memory_.files["G.cht"] = kMarked;
  memory_.writeLimit = 10;
  const std::string other = madeByLine("#", "codes.txt") + "cheats = 1\n";
  CheatFolder folder = folderFor();
  EXPECT_EQ(folder.writeFile("G.cht", other), FileStatus::CantWrite);
  EXPECT_EQ(memory_.files,
            (std::map<std::string, std::string>{{"G.cht", kMarked}}));
  EXPECT_EQ(memory_.notes, Notes{"G.cht: cannot write the file: error 28"});

  memory_ = MemoryFolder();
  memory_.folders["G.cht"] = true;
  CheatFolder again = folderFor();
  EXPECT_EQ(again.writeFile("G.cht", kFile), FileStatus::CantCreate);
  EXPECT_TRUE(memory_.files.empty());
  EXPECT_EQ(memory_.notes, Notes{"G.cht: cannot create the file: error 21"});
}

TEST_F(CheatFolderTest, TheListIsNeverWrittenOver) {
  memory_.listName = "G.cht";
  memory_.files["G.cht"] = "the list";
  for (Replacing replacing : {Replacing::OwnFilesOnly, Replacing::Everything}) {
    memory_.notes.clear();
    CheatFolder folder = folderFor(replacing);
    EXPECT_EQ(folder.writeFile("G.cht", kFile), FileStatus::CantCreate);
    EXPECT_EQ(memory_.files["G.cht"], "the list");
    EXPECT_EQ(memory_.notes,
              Notes{"G.cht: cannot create the file: it is a list being read"});
  }
}

// A file with no room for a mark is replaced only by its own bytes, but
// for --force.
TEST_F(CheatFolderTest, AFileWithNoMarkIsToldByItsBytes) {
  const std::string fixed = "# cheat codes of another kind\n*S|G\n";
  const struct {
    std::string there;
    Replacing replacing;
    bool replaced;
  } cases[] = {
      {fixed, Replacing::OwnFilesOnly, true},
      {fixed + "more", Replacing::OwnFilesOnly, false},
      {"", Replacing::OwnFilesOnly, false},
      {fixed + "more", Replacing::Everything, true},
  };
  for (const auto& c : cases) {
    memory_ = MemoryFolder();
    memory_.files["G.cht"] = c.there;
    CheatFolder folder = folderFor(c.replacing);
    EXPECT_EQ(folder.writeFile("G.cht", fixed),
              c.replaced ? FileStatus::Ok : FileStatus::Kept);
    EXPECT_EQ(memory_.files["G.cht"], c.replaced ? fixed : c.there);
    EXPECT_EQ(folder.filesKept(), c.replaced ? 0u : 1u);
    if (!c.replaced) {
      EXPECT_EQ(memory_.notes,
                Notes{"G.cht: kept: its bytes are not those that "
                      "merivane-export would write, and this format has no "
                      "room for its mark (--force replaces it)"});
    }
  }
}

// A file larger than its first look is checked whole: a change at its end
// shows.
TEST_F(CheatFolderTest, ALargeFileIsCheckedWhole) {
  const std::string large =
      markedFile("retroarch", "codes.txt",
                 madeByLine("#", "codes.txt") + std::string(20000, 'x') + "\n");
  for (bool edited : {false, true}) {
    memory_ = MemoryFolder();
    memory_.files["G.cht"] = edited ? large + "y" : large;
    CheatFolder folder = folderFor();
    EXPECT_EQ(folder.writeFile("G.cht", kFile),
              edited ? FileStatus::Kept : FileStatus::Ok);
    EXPECT_EQ(memory_.files["G.cht"], edited ? large + "y" : kMarked);
  }
}

TEST_F(CheatFolderTest, ATemporaryLeftByAKilledRunIsSteppedOver) {
  memory_.files[".G.cht.tmp"] = "half";
  CheatFolder folder = folderFor();
  EXPECT_EQ(folder.writeFile("G.cht", kFile), FileStatus::Ok);
  EXPECT_EQ(memory_.files, (std::map<std::string, std::string>{
                               {".G.cht.tmp", "half"}, {"G.cht", kMarked}}));
}

// --name: the one file waits for the list's end, and a list of two games
// writes none.
TEST_F(CheatFolderTest, TheOneNameOfAListOfOneGame) {
  CheatFolder folder(&memory_, "retroarch", Replacing::OwnFilesOnly, &memory_);
  folder.startList("codes.txt", "Racer: The \"Game\"");
  EXPECT_EQ(folder.writeFile("G.cht", kFile), FileStatus::Kept);
  EXPECT_TRUE(memory_.files.empty());
  EXPECT_EQ(folder.endList(), FileStatus::Ok);
  EXPECT_FALSE(folder.nameRefused());
  EXPECT_EQ(memory_.notes, Notes{"written Racer_ The _Game_.cht"});

  folder.startList("two.txt", "N");
  EXPECT_EQ(folder.writeFile("G.cht", kFile), FileStatus::Kept);
  EXPECT_EQ(folder.writeFile("H.cht", kFile), FileStatus::Kept);
  EXPECT_EQ(folder.endList(), FileStatus::Kept);
  EXPECT_TRUE(folder.nameRefused());
  EXPECT_EQ(memory_.files.size(), 1u);
}

// The files an earlier run made from one of this run's lists, in this
// format, for games the list no longer holds.
TEST_F(CheatFolderTest, FilesAnEarlierRunLeft) {
  memory_.made = true;
  memory_.files["Old.cht"] = kMarked;
  memory_.files["Edited.cht"] = kMarked + "edited\n";
  memory_.files["Other.cht"] =
      markedFile("retroarch", "other.txt", madeByLine("#", "other.txt"));
  memory_.files["Duck.cht"] =
      markedFile("duckstation", "codes.txt", madeByLine("#", "codes.txt"));
  memory_.files["mine.cht"] = "the user's";
  memory_.files["Old.txt"] = kMarked;
  const MemoryFolder before = memory_;
  const std::string left =
      ": made from codes.txt by an earlier run, for a game that the list no "
      "longer holds; left as it is";
  // Met in the way of G.cht, the earlier run's file of this list tells
  // that the folder is worth reading; with --force nothing is met, and the
  // folder is read all the same.
  for (Replacing replacing : {Replacing::OwnFilesOnly, Replacing::Everything}) {
    memory_ = before;
    memory_.files["G.cht"] = kMarked;
    CheatFolder folder = folderFor(replacing);
    EXPECT_EQ(folder.writeFile("G.cht", kFile), FileStatus::Ok);
    memory_.notes.clear();
    folder.noteFilesLeft();
    EXPECT_EQ(memory_.notes, (Notes{"Edited.cht" + left, "Old.cht" + left}));
    EXPECT_TRUE(folder.noted());
  }
  // A run that met no file of an earlier run of its list reads no other.
  memory_ = before;
  CheatFolder folder = folderFor();
  EXPECT_EQ(folder.writeFile("G.cht", kFile), FileStatus::Ok);
  memory_.notes.clear();
  folder.noteFilesLeft();
  EXPECT_TRUE(memory_.notes.empty());
}

}  // namespace
}  // namespace merivane
