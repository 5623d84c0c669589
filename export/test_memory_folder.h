// For the tests: a folder in memory, as CheatFolder (cheat_folder.h) sees
// one, whose every call can be made to fail, and its notes as lines.

#ifndef MERIVANE_EXPORT_TEST_MEMORY_FOLDER_H_
#define MERIVANE_EXPORT_TEST_MEMORY_FOLDER_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "export/cheat_folder.h"

namespace merivane {
namespace testing_support {

// Keeps names and bytes in maps that a test fills, reads and changes directly, so a call sees what
// the test or earlier calls left there. The folder calls work on those maps, while the note calls
// append to one vector, which keeps the order in which they came. The flags and the write limit
// are read on each call, so a test can switch a failure on or off midway.
class MemoryFolder final : public FolderAccess, public FolderNotes {
 public:
  // Counted before the failure check, so failed attempts show in the count too.
  SystemError make() override {
    ++makes;
    if (makeFails) return {7};
    made = true;
    return {};
  }
  // The first match wins: a name in both links and files is Other, not RegularFile.
  EntryKind kindOf(std::string_view name) override {
    const std::string key(name);
    if (folders.count(key) != 0) return EntryKind::Folder;
    if (links.count(key) != 0) return EntryKind::Other;
    return files.count(key) != 0 ? EntryKind::RegularFile : EntryKind::Missing;
  }
  bool isTheList(std::string_view name) override { return name == listName; }
  bool read(std::string_view name, std::size_t limit,
            std::string* bytes) override {
    const auto file = files.find(std::string(name));
    if (file == files.end() || readFails) return false;
    *bytes = file->second.substr(0, limit);
    return true;
  }
  FolderFailure create(std::string_view name, std::string_view bytes) override {
    const std::string key(name);
    if (createFails) return {FileStatus::CantCreate, {13}};
    if (kindOf(name) != EntryKind::Missing) {
      return {FileStatus::CantCreate, {17}};
    }
    // A write that stops after |writeLimit| bytes, as a full disk would.
    if (bytes.size() > writeLimit) return {FileStatus::CantWrite, {28}};
    // Reached only when all the bytes fit, so a failed write leaves no partial file; with a limit
    // of 4, 4 bytes are stored and 5 store nothing.
    files[key] = std::string(bytes);
    return {};
  }
  SystemError rename(std::string_view from, std::string_view to) override {
    // Checked before the source, so a missing source and a folder as target give 21, not 2.
    if (folders.count(std::string(to)) != 0) return {21};
    const auto file = files.find(std::string(from));
    if (file == files.end()) return {2};
    files[std::string(to)] = file->second;
    files.erase(std::string(from));
    // Without this, kindOf would still report the replaced name as Other.
    links.erase(std::string(to));
    return {};
  }
  void remove(std::string_view name) override {
    files.erase(std::string(name));
  }
  bool list(std::vector<std::string>* names) override {
    // A made but empty folder lists successfully with no names.
    if (!made && files.empty()) return false;
    for (const auto& file : files) names->push_back(file.first);
    return true;
  }

  void fileWritten(std::string_view name) override {
    notes.push_back("written " + std::string(name));
  }
  void fileNote(std::string_view name, std::string_view text) override {
    notes.push_back(std::string(name) + ": " + std::string(text));
  }
  void folderNote(std::string_view text) override {
    notes.push_back("folder: " + std::string(text));
  }
  std::string reasonOf(SystemError error) override {
    return "error " + std::to_string(error.code);
  }

  std::map<std::string, std::string> files;
  // Only the key counts here and in links; a name mapped to false is still present.
  std::map<std::string, bool> folders;
  std::map<std::string, bool> links;
  std::string listName;  // the list being read, if it is here
  std::vector<std::string> notes;
  int makes = 0;
  bool made = false;
  bool makeFails = false;
  bool createFails = false;
  bool readFails = false;
  // The largest size_t, so no write fails for its size by default.
  std::size_t writeLimit = static_cast<std::size_t>(-1);
};

}  // namespace testing_support
}  // namespace merivane

#endif  // MERIVANE_EXPORT_TEST_MEMORY_FOLDER_H_
