// merivane-export: writes Action Replay code lists as the cheat files of
// other emulators (export/export_formats.h), one file for each game.
//
//   merivane-export --to=FORMAT [-o DIR] LIST...

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "app/path_text.h"
#include "export/cheat_export.h"
#include "export/export_formats.h"
#include "export/export_options.h"
#include "run/ignored_reason.h"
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

constexpr std::string_view kProgram = "merivane-export: ";

constexpr std::string_view kHelpStart =
    "Usage: merivane-export --to=FORMAT [-o DIR] LIST...\n"
    "Write each Action Replay code LIST as the cheat files of another\n"
    "emulator: one file for each game, named after its title.\n"
    "\n"
    "  --to=FORMAT        the emulator's format, in any case; one of\n";

constexpr std::string_view kHelpEnd =
    "  -o, --output=DIR   write into DIR, made if it is missing (by default,\n"
    "                     the current folder)\n"
    "      --list-formats show each format's name and title, and exit\n"
    "      --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "Each file written is printed on standard output.  Each line ignored and\n"
    "each cheat left out is noted on standard error, as LIST:LINE: and why.\n"
    "A second game of one title in a run gets \"TITLE (2).cht\"; a file left\n"
    "in DIR by an earlier run is overwritten.\n"
    "\n"
    "Exit status: 0 if every list was read and every file written; 1 for a\n"
    "wrong command line; 2 if a list cannot be opened; 3 if a file or the\n"
    "folder cannot be created; 4 if a list cannot be read; 5 if a file\n"
    "cannot be written.  A list that fails does not stop the others; the\n"
    "status is the first failure's.\n";

// The help, a line for each format between its start and its end.
std::string helpText() {
  std::string help(kHelpStart);
  for (const ExportFormatRow& row : kExportFormats) {
    std::string line = "      " + std::string(row.name);
    line.resize(std::max<std::size_t>(line.size() + 2, 21), ' ');
    help += line + std::string(row.about) + "\n";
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

// "merivane-export: " and |message|, a line on |console|.
void printMessage(Console* console, const PathString& message) {
  console->print(kProgram, message.c_str(), "\n");
}

// "merivane-export: PATH: what", a line on |errors|.
void printError(Console* errors, const PathString& path,
                std::string_view what) {
  PathString message = path;
  appendAscii(": ", &message);
  appendAscii(what, &message);
  printMessage(errors, message);
}

// The folder the files go to, for the whole run.
class OutputFolder final : public CheatFiles {
 public:
  // |dir| is the folder as the user named it, or empty for the current one.
  OutputFolder(const PathString& dir, Console* errors) : errors_(errors) {
    if (!dir.empty()) {
      prefix_ = dir;
      if (!isPathSeparator(dir.back())) prefix_.push_back(kPathSeparator);
    }
  }

  // The list being read, which no file written may be, and whose first
  // failure of a file is told by firstFailure().
  void startList(const File* list) {
    list_ = list;
    firstFailure_ = FileStatus::Ok;
  }
  FileStatus firstFailure() const { return firstFailure_; }

  // The path of the file |name| (FileNames): the folder, then the name.
  PathString pathOf(std::string_view name) const {
    PathString path = prefix_;
    appendUtf8(name, &path);
    return path;
  }

  FileStatus writeFile(std::string_view name, std::string_view bytes) override {
    const PathString path = pathOf(name);
    File out;
    if (out.openForWriting(path.c_str(), list_) != WriteOpen::Opened) {
      printError(errors_, path, "cannot create the file");
      return failed(FileStatus::CantCreate);
    }
    const bool written =
        out.writeAll(bytes.data(), bytes.size()) == IoStatus::Ok;
    const bool closed = out.close() == IoStatus::Ok;
    if (!written || !closed) {
      printError(errors_, path, "cannot write the file");
      return failed(FileStatus::CantWrite);
    }
    return FileStatus::Ok;
  }

 private:
  FileStatus failed(FileStatus status) {
    if (firstFailure_ == FileStatus::Ok) firstFailure_ = status;
    return status;
  }

  Console* errors_;
  PathString prefix_;
  const File* list_ = nullptr;
  FileStatus firstFailure_ = FileStatus::Ok;
};

// What the user is told of one list: the files written on standard
// output, the rest on standard error.
class ListNotes final : public ExportNotes {
 public:
  ListNotes(const PathChar* list, const OutputFolder* folder, Console* output,
            Console* errors)
      : list_(list), folder_(folder), output_(output), errors_(errors) {}

  void lineIgnored(std::uint64_t lineNumber, std::string_view,
                   IgnoredBecause why) override {
    const std::string_view words = reasonInBrief(why);
    // A blank line is no one's concern.
    if (words.empty()) return;
    note(lineNumber, "line ignored: ", words);
  }

  void cheatLeftOut(std::uint64_t lineNumber, std::string_view name,
                    std::string_view why) override {
    note(lineNumber, "cheat \"" + std::string(name) + "\" left out: ", why);
  }

  void gameLeftOut(std::uint64_t lineNumber, std::string_view title) override {
    note(lineNumber, "game \"" + std::string(title) + "\" left out: ",
         "it has no cheat that the format can hold");
  }

  void fileWritten(std::string_view name, std::size_t) override {
    output_->print({}, folder_->pathOf(name).c_str(), "\n");
  }

 private:
  // "merivane-export: LIST:LINE: " and the UTF-8 |what| and |why|.
  void note(std::uint64_t lineNumber, std::string_view what,
            std::string_view why) {
    PathString message = list_;
    appendAscii(":" + std::to_string(lineNumber) + ": ", &message);
    appendUtf8(what, &message);
    appendUtf8(why, &message);
    printMessage(errors_, message);
  }

  const PathChar* list_;
  const OutputFolder* folder_;
  Console* output_;
  Console* errors_;
};

// Makes the folder |dir| and those it lies in that are missing; true if it
// is a folder afterwards.
bool makeFolders(const PathString& dir) {
  // Most often it is there already, or only it is missing.
  if (createDirectory(dir.c_str())) return true;
  for (std::size_t i = 1; i < dir.size(); ++i) {
    if (isPathSeparator(dir[i]) && !isPathSeparator(dir[i - 1])) {
      // A parent that cannot be made shows in the folder itself.
      (void)createDirectory(dir.substr(0, i).c_str());
    }
  }
  return createDirectory(dir.c_str());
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

// Exports the list |list| into |folder|; gives its status, 0 for none.
int exportOne(const PathChar* list, const CheatFileFormat* format,
              FileNames* names, OutputFolder* folder, Console* output,
              Console* errors) {
  File in;
  if (!in.openForReading(list)) {
    printError(errors, list, "cannot open the list");
    return statusOf(RunStatus::CantOpen);
  }
  // The files' first line names the list by its file name; code lines
  // before any title go to a file named after it, less its extension.
  const std::string listName = utf8Of(fileNameOf(list));
  std::string untitled = listName.substr(0, listName.rfind('.'));
  if (untitled.empty()) untitled = listName;

  folder->startList(&in);
  ListNotes notes(list, folder, output, errors);
  CheatExport exporter(format, listName, untitled, names, folder, &notes);
  FileSourceOf<File> source(&in);
  TextLineReader reader(&source, readStorage, sizeof readStorage);
  const ExportStatus exported = exportList(&reader, &exporter);
  // The list was only read: nothing of it can be lost at its close.
  (void)in.close();

  // A file's failure, told as it happened, comes before a read failure,
  // which ends the list.
  switch (folder->firstFailure()) {
    case FileStatus::Ok:
      break;
    case FileStatus::CantCreate:
      return statusOf(RunStatus::CantCreate);
    case FileStatus::CantWrite:
      return statusOf(RunStatus::CantWrite);
  }
  if (exported == ExportStatus::ReadError) {
    printError(errors, list, "cannot read the list");
    return statusOf(RunStatus::CantRead);
  }
  return 0;
}

int run(int argc, PathChar** argv) {
  Console output(ConsoleStream::Output);
  Console errors(ConsoleStream::Errors);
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
      if (options.errorEnd == ErrorEnd::TheFormats) {
        appendAscii("; " + exportFormatChoices(), &message);
      }
      printMessage(&errors, message);
      errors.print(kTryHelp);
      return kUsageStatus;
    }
    case ExportRequest::Export:
      break;
  }

  const CheatFileFormat* format = &options.format->writer();

  PathString dir;
  if (options.outputDir != nullptr) {
    dir = options.outputDir;
    if (!makeFolders(dir)) {
      printError(&errors, dir, "cannot create the folder");
      return statusOf(RunStatus::CantCreate);
    }
  }
  // One set of names for the folder, so that no game's file of this run
  // is written over by another's.
  FileNames names;
  OutputFolder folder(dir, &errors);
  int status = 0;
  for (int i = 0; i < listCount; ++i) {
    const int listStatus =
        exportOne(argv[lists[i]], format, &names, &folder, &output, &errors);
    if (listStatus != 0) keepFirst(listStatus, &status);
  }
  return status;
}

}  // namespace

}  // namespace merivane

int MERIVANE_MAIN(int argc, merivane::PathChar** argv) {
  return merivane::run(argc, argv);
}
