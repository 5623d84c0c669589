// A game's files written into a folder, so that no file of the user's is
// lost:
//
//   - each file is written under a temporary name in the folder, then
//     renamed into place in one step: a failed or interrupted write leaves
//     the file that stood there whole, and the temporary is removed;
//   - a file in the way is replaced only when merivane-export made it, for
//     the same format, and nobody has changed it since (its mark,
//     file_mark.h); in a format with no room for a mark, only when it holds
//     the very bytes that would be written.  Any other is kept, with a note,
//     unless the user asks for every file to be replaced (--force);
//   - the folder, and those it lies in, are made when the first file goes
//     into it, and a folder that cannot be made, or written into, is told
//     of once;
//   - at the end of a run that met, in the way of one of its files, a file
//     that an earlier run made from the same list in the same format (or
//     with --force, which looks at no file in the way), the files that
//     such an earlier run made for games the list no longer holds are
//     noted, and left as they are.  A run that met none does not read the
//     folder's other files: a folder of many lists' files is not read
//     whole by every run into it.
//
// The names are FileNames' (file_names.h), which keep every file in the
// folder; the folder itself is the platform's (FolderAccess).

#ifndef MERIVANE_EXPORT_CHEAT_FOLDER_H_
#define MERIVANE_EXPORT_CHEAT_FOLDER_H_

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "export/cheat_export.h"
#include "textfile/file.h"

namespace merivane {

// How writing a file into the folder failed, and why, as the system said.
struct FolderFailure {
  FileStatus status = FileStatus::Ok;
  SystemError error;
};

// The folder as the platform has it, by the names of its files, in UTF-8.
class FolderAccess {
 public:
  // Makes the folder, and those it lies in that are missing.
  virtual SystemError make() = 0;
  virtual EntryKind kindOf(std::string_view name) = 0;
  // Whether |name| is the list being read, under any name or link.
  virtual bool isTheList(std::string_view name) = 0;
  // Reads at most |limit| bytes of the file |name| into |*bytes|.
  virtual bool read(std::string_view name, std::size_t limit,
                    std::string* bytes) = 0;
  // Creates |name|, which must not exist, with |bytes| in it, and closes
  // it; a file that cannot be written whole is removed again.
  virtual FolderFailure create(std::string_view name,
                               std::string_view bytes) = 0;
  virtual SystemError rename(std::string_view from, std::string_view to) = 0;
  virtual void remove(std::string_view name) = 0;
  // The names in the folder; false if it cannot be read.
  virtual bool list(std::vector<std::string>* names) = 0;

 protected:
  ~FolderAccess() = default;
};

// What the user is told of the folder.
class FolderNotes {
 public:
  // The file |name| was written.
  virtual void fileWritten(std::string_view name) = 0;
  // A note or a failure on the file |name|: |text| follows its path and
  // ": ", with no line end.
  virtual void fileNote(std::string_view name, std::string_view text) = 0;
  // The same on the folder itself.
  virtual void folderNote(std::string_view text) = 0;
  // The system's words for |error| (describeSystemError).
  virtual std::string reasonOf(SystemError error) = 0;

 protected:
  ~FolderNotes() = default;
};

// Whether a file in the way is replaced.
enum class Replacing { OwnFilesOnly, Everything };

class CheatFolder final : public CheatFiles {
 public:
  // |format| is the format's name, as --to gives it, and |extension| the
  // ending of its files' names (CheatFileFormat::extension).  Every
  // pointer must outlive the folder.
  CheatFolder(FolderAccess* access, std::string_view format,
              Replacing replacing, FolderNotes* notes,
              std::string_view extension = FileNames::kExtension);

  // The list whose games come next, by its name in the files' first line.
  // With |oneName| not empty, the list's one file is named after it
  // (--name), made safe as a title is.
  void startList(std::string_view listName, std::string_view oneName);
  FileStatus writeFile(std::string_view name, std::string_view bytes) override;
  // After the list: the file of a list named by --name is written now.  A
  // list of more than one game writes none, and says so (nameRefused).
  FileStatus endList();
  bool nameRefused() const { return nameRefused_; }

  // After the last list: notes the files an earlier run left (see above).
  void noteFilesLeft();

  std::uint64_t filesWritten() const { return filesWritten_; }
  std::uint64_t filesKept() const { return filesKept_; }
  // Whether anything was said on the folder or its files.
  bool noted() const { return noted_; }

 private:
  bool makeFolder();
  FileStatus put(std::string_view name, std::string_view bytes);
  // Why the file in the way of |name|, of |kind|, is kept, or empty to
  // replace it with |bytes|.
  std::string whyKept(std::string_view name, EntryKind kind,
                      std::string_view bytes);
  FileStatus failed(std::string_view name, const FolderFailure& failure);
  // Creates the temporary of |name| with |bytes| in it, under a name that
  // is free, in |*temporary|.
  FolderFailure createTemporary(std::string_view name, std::string_view bytes,
                                std::string* temporary);
  void fileNote(std::string_view name, std::string_view text);

  FolderAccess* access_;
  std::string format_;
  std::string extension_;
  Replacing replacing_;
  FolderNotes* notes_;
  std::string listName_;
  std::string oneName_;
  std::string pendingBytes_;
  int pendingFiles_ = 0;
  bool nameRefused_ = false;
  bool folderMade_ = false;
  bool folderFailed_ = false;
  SystemError lastCreateFailure_;
  // The names of this run's files, in lower case as FileNames compares
  // them, and the run's lists as their files' first line names them.
  std::set<std::string> seen_;
  std::set<std::string> lists_;
  // Whether a file in the way was made by an earlier run of a list of this
  // run, in this format.
  bool earlierRunSeen_ = false;
  std::uint64_t filesWritten_ = 0;
  std::uint64_t filesKept_ = 0;
  bool noted_ = false;
};

}  // namespace merivane

#endif  // MERIVANE_EXPORT_CHEAT_FOLDER_H_
