#include "export/cheat_folder.h"

#include <algorithm>

#include "export/file_mark.h"
#include "export/file_names.h"

namespace merivane {

namespace {

constexpr std::string_view kForce = " (--force replaces it)";
constexpr std::string_view kNotMade = "kept: merivane-export did not make it";
constexpr std::string_view kChanged =
    "kept: it was changed after merivane-export wrote it";
// clang-format off
constexpr std::string_view kNoMark =
    "kept: its bytes are not those that merivane-export would write, and this format has no room for its mark";
// clang-format on
constexpr std::string_view kTheList =
    "cannot create the file: it is a list being read";
constexpr std::string_view kCantCreate = "cannot create the file";
constexpr std::string_view kCantWrite = "cannot write the file";
constexpr std::string_view kCantMakeFolder = "cannot create the folder";
constexpr std::string_view kCantWriteIn = "cannot create files in the folder";
constexpr std::string_view kTemporary = ".tmp";
constexpr int kMostTemporaries = 100;

// A file of more is no file of merivane-export's that can be told apart
// from a changed one: its mark is checked over no more than this.
constexpr std::size_t kLargestChecked = 64u << 20;
// Enough of a file for its mark, whose list name is a file's name.
constexpr std::size_t kMarkBytes = 4096;

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         text.substr(text.size() - end.size()) == end;
}

}  // namespace

CheatFolder::CheatFolder(FolderAccess* access, std::string_view format,
                         Replacing replacing, FolderNotes* notes,
                         std::string_view extension)
    : access_(access),
      format_(format),
      extension_(extension),
      replacing_(replacing),
      notes_(notes) {}

void CheatFolder::startList(std::string_view listName,
                            std::string_view oneName) {
  listName_ = std::string(listName);
  lists_.insert(displayText(listName));
  oneName_.clear();
  // The name the user chose is made safe, as any title is.
  if (!oneName.empty()) {
    oneName_ = FileNames().claim(oneName, "", extension_);
  }
  pendingBytes_.clear();
  pendingFiles_ = 0;
  nameRefused_ = false;
}

void CheatFolder::fileNote(std::string_view name, std::string_view text) {
  noted_ = true;
  notes_->fileNote(name, text);
}

bool CheatFolder::makeFolder() {
  if (folderMade_) return true;
  if (folderFailed_) return false;
  const SystemError error = access_->make();
  if (error.failed()) {
    folderFailed_ = true;
    noted_ = true;
    notes_->folderNote(std::string(kCantMakeFolder) + ": " +
                       notes_->reasonOf(error));
    return false;
  }
  folderMade_ = true;
  return true;
}

FileStatus CheatFolder::writeFile(std::string_view name,
                                  std::string_view bytes) {
  if (oneName_.empty()) return put(name, bytes);
  // The one file of a list named by --name waits for the list's end, when
  // it is known to be the only one.
  if (++pendingFiles_ == 1) pendingBytes_ = std::string(bytes);
  return FileStatus::Kept;
}

FileStatus CheatFolder::endList() {
  if (oneName_.empty() || pendingFiles_ == 0) return FileStatus::Ok;
  if (pendingFiles_ > 1) {
    nameRefused_ = true;
    noted_ = true;
    return FileStatus::Kept;
  }
  return put(oneName_, pendingBytes_);
}

std::string CheatFolder::whyKept(std::string_view name, EntryKind kind,
                                 std::string_view bytes) {
  switch (kind) {
    case EntryKind::Missing:
    case EntryKind::Folder:  // which the system refuses to replace, and says
      return "";
    case EntryKind::Other:  // a link, a device
      return std::string(kNotMade);
    case EntryKind::RegularFile:
      break;
  }
  const FileMark ours = readFileMark(bytes);
  std::string there;
  if (!ours.found) {
    // Nothing tells the file apart from the user's but its bytes.
    if (!access_->read(name, bytes.size() + 1, &there)) {
      return std::string(kNotMade);
    }
    return there == bytes ? "" : std::string(kNoMark);
  }
  // Its first line first, so that a large file of the user's is not read
  // whole; then, if it is one of ours, all of it for the checksum.
  if (!access_->read(name, kMarkBytes, &there)) return std::string(kNotMade);
  FileMark mark = readFileMark(there);
  if (!mark.found) return std::string(kNotMade);
  if (mark.format != format_) {
    return "kept: merivane-export made it for " + mark.format + ", not " +
           format_;
  }
  // An earlier run of this list wrote into the folder, and may have left
  // files for games the list no longer holds.
  if (mark.listName == displayText(listName_)) earlierRunSeen_ = true;
  if (there.size() == kMarkBytes) {
    if (!access_->read(name, kLargestChecked, &there)) {
      return std::string(kNotMade);
    }
    mark = readFileMark(there);
  }
  return mark.unchanged ? "" : std::string(kChanged);
}

FolderFailure CheatFolder::createTemporary(std::string_view name,
                                           std::string_view bytes,
                                           std::string* temporary) {
  // Hidden where dot files are, and never a name FileNames gives, which
  // begins with no dot; one left by a run that was killed is stepped over.
  *temporary = "." + std::string(name) + std::string(kTemporary);
  for (int copy = 2;; ++copy) {
    const FolderFailure created = access_->create(*temporary, bytes);
    // A name that is taken is stepped over, a hundred at most.
    if (created.status != FileStatus::CantCreate || copy > kMostTemporaries ||
        access_->kindOf(*temporary) == EntryKind::Missing) {
      return created;
    }
    *temporary = "." + std::string(name) + "." + std::to_string(copy) +
                 std::string(kTemporary);
  }
}

FileStatus CheatFolder::failed(std::string_view name,
                               const FolderFailure& failure) {
  const std::string reason = notes_->reasonOf(failure.error);
  if (failure.status == FileStatus::CantCreate &&
      failure.error.code == lastCreateFailure_.code && failure.error.failed()) {
    return failure.status;  // told of already, for the folder
  }
  std::string text(failure.status == FileStatus::CantCreate ? kCantCreate
                                                            : kCantWrite);
  if (!reason.empty()) text += ": " + reason;
  fileNote(name, text);
  return failure.status;
}

FileStatus CheatFolder::put(std::string_view name, std::string_view bytes) {
  seen_.insert(FileNames::asCompared(name));
  if (!makeFolder()) return FileStatus::CantCreate;
  // Most often nothing is in the way, and nothing more need be asked.
  const EntryKind kind = access_->kindOf(name);
  if (kind != EntryKind::Missing && access_->isTheList(name)) {
    fileNote(name, kTheList);
    return FileStatus::CantCreate;
  }
  const std::string file = markedFile(format_, listName_, bytes);
  if (replacing_ == Replacing::OwnFilesOnly) {
    const std::string why = whyKept(name, kind, file);
    if (!why.empty()) {
      ++filesKept_;
      fileNote(name, why + std::string(kForce));
      return FileStatus::Kept;
    }
  }
  std::string temporary;
  const FolderFailure created = createTemporary(name, file, &temporary);
  if (created.status == FileStatus::CantCreate && created.error.failed() &&
      created.error.code != lastCreateFailure_.code) {
    // A new file that cannot be made in the folder is, most often, none
    // that can: said once, of the folder.
    lastCreateFailure_ = created.error;
    noted_ = true;
    notes_->folderNote(std::string(kCantWriteIn) + ": " +
                       notes_->reasonOf(created.error));
    return created.status;
  }
  if (created.status != FileStatus::Ok) return failed(name, created);
  const SystemError renamed = access_->rename(temporary, name);
  if (renamed.failed()) {
    access_->remove(temporary);
    return failed(name, {FileStatus::CantCreate, renamed});
  }
  ++filesWritten_;
  notes_->fileWritten(name);
  return FileStatus::Ok;
}

void CheatFolder::noteFilesLeft() {
  std::vector<std::string> names;
  // Only where an earlier run of one of the lists was met, or nothing was
  // looked at: a folder of many files is not read for every run into it.
  if (lists_.empty() ||
      (replacing_ == Replacing::OwnFilesOnly && !earlierRunSeen_) ||
      !access_->list(&names)) {
    return;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!endsWith(name, extension_) || name[0] == '.' ||
        seen_.count(FileNames::asCompared(name)) != 0 ||
        access_->kindOf(name) != EntryKind::RegularFile) {
      continue;
    }
    std::string start;
    if (!access_->read(name, kMarkBytes, &start)) continue;
    const FileMark mark = readFileMark(start);
    if (!mark.found || mark.format != format_ ||
        lists_.count(mark.listName) == 0) {
      continue;
    }
    // clang-format off
    fileNote(name, "made from " + mark.listName +
                       " by an earlier run, for a game that the list no longer holds; left as it is");
    // clang-format on
  }
}

}  // namespace merivane
