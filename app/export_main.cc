// merivane-export: writes Action Replay code lists as the cheat files of
// other emulators (export/export_formats.h), one file for each game.
//
//   merivane-export --to=FORMAT [--from=INPUT] [--core=CORE] [-o DIR] [-f]
//                   [--name=NAME] LIST...

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "app/path_text.h"
#include "export/cheat_export.h"
#include "export/cheat_folder.h"
#include "export/export_formats.h"
#include "export/export_options.h"
#include "export/export_report.h"
#include "export/input_export.h"
#include "run/run.h"
#include "textfile/file.h"
#include "textfile/text_line_reader.h"

#ifndef MERIVANE_VERSION
#error "MERIVANE_VERSION comes from the build"
#endif

#ifdef _WIN32
#define MERIVANE_MAIN wmain
#else
#define MERIVANE_MAIN main
#endif

namespace merivane {

namespace {

constexpr std::string_view kHelpStart =
    "Usage: merivane-export --to=FORMAT [--from=INPUT] [--core=CORE]\n"
    "                       [-o DIR] [-f] [--name=NAME] LIST...\n"
    "Write each Action Replay code LIST, or another emulator's cheat file,\n"
    "as the cheat files of another emulator: one file for each game, named\n"
    "after its title.\n"
    "\n"
    "  --to=FORMAT        the emulator's format, in any case; one of\n";

constexpr std::string_view kHelpFrom =
    "      --from=INPUT   read each LIST as INPUT, not as its first lines\n"
    "                     tell; one of\n";

constexpr std::string_view kHelpCore =
    "      --core=CORE    for CORE alone: leave out each cheat with a code\n"
    "                     type that CORE does not run; one of\n";

constexpr std::string_view kHelpEnd =
    "  -o, --output=DIR   write into DIR, made when the first file goes into\n"
    "                     it (by default, the current folder)\n"
    "  -f, --force        replace any file in the way, not only those that\n"
    "                     merivane-export made and nobody changed since\n"
    "      --name=NAME    name the file of a list of one game NAME.cht, as\n"
    "                     the game's own file is named\n"
    "      --list-formats show each format's name and title, and exit\n"
    "      --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "Each file written is printed on standard output.  Each line ignored and\n"
    "each cheat left out is noted on standard error, as LIST:LINE: and why,\n"
    "and a run that noted anything ends with a count.  A second game of one\n"
    "title in a run gets \"TITLE (2).cht\".  A file left in DIR by an\n"
    "earlier run is overwritten only if merivane-export made it for the same\n"
    "format and it is unchanged; any other is kept, and noted.\n"
    "\n"
    "Exit status: 0 if every list was read and every file written or kept;\n"
    "1 for a wrong command line; 2 if a list cannot be opened, or is in no\n"
    "format that is read; 3 if a file or the folder cannot be created; 4 if\n"
    "a list cannot be read; 5 if a file cannot be written.  A list that\n"
    "fails does not stop the others; the status is the first failure's.\n";

// A line of the help for a name of a table, and its words.
std::string helpLine(std::string_view name, std::string_view words) {
  std::string line = "      " + std::string(name);
  line.resize(std::max<std::size_t>(line.size() + 2, 21), ' ');
  return line + std::string(words) + "\n";
}

// The help, with a line for each format, each format read and each core,
// from their tables.
std::string helpText() {
  std::string help(kHelpStart);
  for (const ExportFormatRow& row : kExportFormats) {
    help += helpLine(row.name, row.about);
  }
  help += kHelpFrom;
  for (const InputFormatName& row : kInputFormatNames) {
    help += helpLine(row.name, row.shown);
  }
  help += kHelpCore;
  for (const EngineName& row : kEngineNames) {
    help += helpLine(row.name, row.shown);
  }
  return help + std::string(kHelpEnd);
}

constexpr std::string_view kVersion =
    "merivane-export (merivane) " MERIVANE_VERSION "\n";

constexpr std::string_view kTryHelp =
    "Try 'merivane-export --help' for more information.\n";

// The exit statuses are merivane's, for the same failures.
int statusOf(RunStatus status) { return outcomeOf(status).exitStatus; }

// The reader's window, in the program's zero-filled data, as merivane's.
alignas(64) char readStorage[TextLineReader::storageFor(64 * 1024)];

void appendAscii(std::string_view text, PathString* out) {
  for (char c : text) {
    out->push_back(static_cast<PathChar>(static_cast<unsigned char>(c)));
  }
}

// The system's words for |error|.
std::string reasonOf(SystemError error) {
  char words[256];
  return std::string(describeSystemError(error, words, sizeof words));
}

// Standard error, where every note and failure goes, behind the program's
// name; it remembers whether anything was said, for the run's count.
class Errors {
 public:
  // "merivane-export: ", |path|, and the UTF-8 |text|, which holds its LF.
  void say(const PathString& path, std::string_view text) {
    console_.print(kExportNotePrefix, path.c_str(), text);
    said_ = true;
  }
  bool said() const { return said_; }

 private:
  Console console_{ConsoleStream::Errors};
  bool said_ = false;
};

// The folder the files go to, for the whole run, over the system's files.
class OutputFolder final : public FolderAccess, public FolderNotes {
 public:
  // |dir| is the folder as the user named it, or empty for the current one.
  OutputFolder(const PathString& dir, Console* output, Errors* errors)
      : dir_(dir), output_(output), errors_(errors) {
    if (!dir.empty()) {
      prefix_ = dir;
      if (!isPathSeparator(dir.back())) prefix_.push_back(kPathSeparator);
    }
  }

  // The list being read, which no file written may be.
  void startList(const File* list) { list_ = list; }

  // The path of the file |name|: the folder, then the name.
  PathString pathOf(std::string_view name) const {
    PathString path = prefix_;
    appendUtf8(name, &path);
    return path;
  }

  SystemError make() override {
    if (dir_.empty()) return SystemError();
    return makeFolders(dir_);
  }
  EntryKind kindOf(std::string_view name) override {
    return entryAt(pathOf(name).c_str()).kind;
  }
  bool isTheList(std::string_view name) override {
    return list_ != nullptr && list_->isNamedBy(pathOf(name).c_str());
  }
  bool read(std::string_view name, std::size_t limit,
            std::string* bytes) override;
  FolderFailure create(std::string_view name, std::string_view bytes) override;
  SystemError rename(std::string_view from, std::string_view to) override {
    const SystemError error =
        replaceFile(pathOf(from).c_str(), pathOf(to).c_str());
    if (!error.failed()) removeOnInterrupt(nullptr);
    return error;
  }
  void remove(std::string_view name) override {
    (void)removeFile(pathOf(name).c_str());
    removeOnInterrupt(nullptr);
  }
  bool list(std::vector<std::string>* names) override;

  void fileWritten(std::string_view name) override {
    output_->print({}, pathOf(name).c_str(), "\n");
  }
  void fileNote(std::string_view name, std::string_view text) override {
    errors_->say(pathOf(name), ": " + std::string(text) + "\n");
  }
  void folderNote(std::string_view text) override {
    errors_->say(dir_.empty() ? PathString(1, PathChar('.')) : dir_,
                 ": " + std::string(text) + "\n");
  }
  std::string reasonOf(SystemError error) override {
    return merivane::reasonOf(error);
  }

 private:
  static SystemError makeFolders(const PathString& dir);

  PathString dir_;
  PathString prefix_;
  Console* output_;
  Errors* errors_;
  const File* list_ = nullptr;
};

bool OutputFolder::read(std::string_view name, std::size_t limit,
                        std::string* bytes) {
  File file;
  if (!file.openForReading(pathOf(name).c_str())) return false;
  bytes->clear();
  char buffer[16 * 1024];
  while (bytes->size() < limit) {
    std::size_t length = 0;
    if (file.readSome(buffer, sizeof buffer, &length) != IoStatus::Ok) {
      return false;
    }
    if (length == 0) break;
    bytes->append(buffer, std::min(length, limit - bytes->size()));
  }
  // Only read: nothing of it can be lost at its close.
  (void)file.close();
  return true;
}

FolderFailure OutputFolder::create(std::string_view name,
                                   std::string_view bytes) {
  const PathString path = pathOf(name);
  File out;
  if (!out.createNew(path.c_str())) {
    return {FileStatus::CantCreate, out.lastError()};
  }
  // From here until it is renamed or removed, an interrupted run removes
  // the temporary on its way out.
  removeOnInterrupt(path.c_str());
  const bool written = out.writeAll(bytes.data(), bytes.size()) == IoStatus::Ok;
  SystemError error = out.lastError();
  const bool closed = out.close() == IoStatus::Ok;
  if (written && closed) return {};
  if (written) error = out.lastError();
  remove(name);
  return {FileStatus::CantWrite, error};
}

bool OutputFolder::list(std::vector<std::string>* names) {
  FolderReader reader;
  if (!reader.open(dir_.empty() ? PathString(1, PathChar('.')).c_str()
                                : dir_.c_str())) {
    return false;
  }
  for (const PathChar* name = reader.next(); name != nullptr;
       name = reader.next()) {
    names->push_back(utf8Of(name));
  }
  return true;
}

// Makes the folder |dir| and those it lies in that are missing.
SystemError OutputFolder::makeFolders(const PathString& dir) {
  SystemError error;
  // Most often it is there already, or only it is missing.
  if (createDirectory(dir.c_str(), &error)) return SystemError();
  for (std::size_t i = 1; i < dir.size(); ++i) {
    if (isPathSeparator(dir[i]) && !isPathSeparator(dir[i - 1])) {
      // A parent that cannot be made shows in the folder itself.
      SystemError ignored;
      (void)createDirectory(dir.substr(0, i).c_str(), &ignored);
    }
  }
  error = SystemError();
  if (createDirectory(dir.c_str(), &error)) return SystemError();
  return error;
}

// The name of the list's file, without the folders it lies in.
PathString fileNameOf(const PathChar* list) {
  const PathChar* name = list;
  for (const PathChar* p = list; *p != PathChar(0); ++p) {
    if (isPathSeparator(*p)) name = p + 1;
  }
  return name;
}

// The first failure of a run is its status.
void keepFirst(int status, int* runStatus) {
  if (*runStatus == 0) *runStatus = status;
}

// What a run adds up, for its last note.
struct RunCount {
  std::uint64_t cheatsLeftOut = 0;
  std::uint64_t linesIgnored = 0;
};

// Where one list's export goes, for the whole run.
struct ExportTarget {
  const CheatFileFormat* format;
  const InputRequest* request;
  FileNames* names;
  CheatFolder* folder;
  OutputFolder* output;
  Errors* errors;
  RunCount* count;
};

// Exports the list |list|; gives its status, 0 for none.
int exportOne(const PathChar* list, const ExportTarget& to) {
  File in;
  if (!in.openForReading(list)) {
    to.errors->say(
        list, listFailureText(ListFailure::CantOpen, reasonOf(in.lastError())));
    return statusOf(RunStatus::CantOpen);
  }
  // The files' first line names the list by its file name; code lines
  // before any title go to a file named after it, less its extension.
  const std::string listName = utf8Of(fileNameOf(list));

  to.output->startList(&in);
  to.folder->startList(listName, to.request->nameOption);
  ListReport report;
  FileSourceOf<File> file(&in);
  RunNotes::Source source(&file, report.runNotes());
  const InputStatus exported =
      exportInput(&source, listName, *to.request, to.format, readStorage,
                  sizeof readStorage, to.names, to.folder, &report, &report,
                  report.converted());
  const SystemError readError = in.lastError();
  // The list was only read: nothing of it can be lost at its close.
  (void)in.close();
  const bool read = exported != InputStatus::ReadError;
  const FileStatus last = read && exported != InputStatus::NoFormat
                              ? to.folder->endList()
                              : FileStatus::Ok;

  to.count->cheatsLeftOut += report.cheatsLeftOut();
  to.count->linesIgnored += report.linesIgnored();
  // A list that could not be read has no notes, as in merivane.
  if (read) {
    for (const std::string& note : report.notes()) to.errors->say(list, note);
  }
  switch (exported) {
    case InputStatus::ReadError:
      to.errors->say(
          list, listFailureText(ListFailure::CantRead, reasonOf(readError)));
      return statusOf(RunStatus::CantRead);
    case InputStatus::NoFormat:
      // Its note says why: nothing of it is read.
      return statusOf(RunStatus::CantOpen);
    case InputStatus::Exported:
    case InputStatus::CantCreate:
    case InputStatus::CantWrite:
      break;
  }
  if (to.folder->nameRefused()) {
    to.errors->say(list, listFailureText(ListFailure::NameForManyGames, ""));
    return kUsageStatus;
  }
  if (exported == InputStatus::CantCreate || last == FileStatus::CantCreate) {
    return statusOf(RunStatus::CantCreate);
  }
  if (exported == InputStatus::CantWrite || last == FileStatus::CantWrite) {
    return statusOf(RunStatus::CantWrite);
  }
  return 0;
}

int run(int argc, PathChar** argv) {
  Console output(ConsoleStream::Output);
  Errors errors;
  std::vector<int> lists(static_cast<std::size_t>(argc));
  int listCount = 0;
  const ExportOptions<PathChar> options =
      readExportOptions<PathChar>(argc, argv, lists.data(), &listCount);
  switch (options.request) {
    case ExportRequest::Help:
      output.print(helpText());
      return 0;
    case ExportRequest::ListFormats:
      output.print(exportFormatListing());
      return 0;
    case ExportRequest::Version:
      output.print(kVersion);
      return 0;
    case ExportRequest::UsageError: {
      PathString message;
      appendAscii(options.error, &message);
      if (options.errorArgument != nullptr) {
        appendAscii(" '", &message);
        message += options.errorArgument;
        appendAscii("'", &message);
      }
      if (options.errorEnd != ErrorEnd::Nothing) {
        appendAscii("; " + optionChoices(options.errorEnd), &message);
      }
      errors.say(message, "\n");
      Console(ConsoleStream::Errors).print(kTryHelp);
      return kUsageStatus;
    }
    case ExportRequest::Export:
      break;
  }

  PathString dir;
  if (options.outputDir != nullptr) dir = options.outputDir;
  OutputFolder outputFolder(dir, &output, &errors);
  CheatFolder folder(
      &outputFolder, options.format->name,
      options.force ? Replacing::Everything : Replacing::OwnFilesOnly,
      &outputFolder, options.format->writer().extension());
  // One set of names for the folder, so that no game's file of this run
  // is written over by another's.
  FileNames names;
  RunCount count;
  const std::string name =
      options.name != nullptr ? utf8Of(options.name) : std::string();
  const InputRequest request = inputRequestOf(options, name);
  const ExportTarget target = {&options.format->writer(),
                               &request,
                               &names,
                               &folder,
                               &outputFolder,
                               &errors,
                               &count};
  int status = 0;
  for (int i = 0; i < listCount; ++i) {
    const int listStatus = exportOne(argv[lists[i]], target);
    if (listStatus != 0) keepFirst(listStatus, &status);
  }
  folder.noteFilesLeft();
  if (errors.said()) {
    errors.say({}, runCountText(folder.filesWritten(), folder.filesKept(),
                                count.cheatsLeftOut, count.linesIgnored));
  }
  return status;
}

}  // namespace

}  // namespace merivane

int MERIVANE_MAIN(int argc, merivane::PathChar** argv) {
  return merivane::run(argc, argv);
}
