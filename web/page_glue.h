// What the glue's two halves share: the conversion's (page_glue.cc, which
// holds every call into the worker) and the export's (page_export.cc).
// The worker's side of each call is told in page_glue.cc.

#ifndef MERIVANE_WEB_PAGE_GLUE_H_
#define MERIVANE_WEB_PAGE_GLUE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "export/cheat_export.h"
#include "export/cheat_file_reader.h"
#include "export/file_names.h"
#include "run/run.h"
#include "run/run_notes.h"
#include "textfile/byte_stream.h"
#include "textfile/text_file_check.h"

namespace merivane {

// The worker's input, looked at for what no text file holds on its way.
class PageSource : public ByteSource {
 public:
  explicit PageSource(TextFileCheck* check) : check_(check) {}
  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override;

 private:
  TextFileCheck* check_;
};

// Hands each game's cheat file to the worker.
// Each file carries the mark that the command line's files carry
// (file_mark.h), so that a download is the file merivane-export writes,
// and a later run into its folder knows it.
class PageFiles final : public CheatFiles {
 public:
  // |format| is the format's name, as --to gives it, and |listName| the
  // input's; both must outlive the files.
  PageFiles(std::string_view format, std::string_view listName)
      : format_(format), listName_(listName) {}
  FileStatus writeFile(std::string_view name, std::string_view bytes) override;

 private:
  std::string_view format_;
  std::string_view listName_;
};

// Tells the worker what was left out of the files, and why.
class PageNotes final : public ExportNotes {
 public:
  void lineIgnored(std::uint64_t lineNumber, std::string_view firstPiece,
                   IgnoredBecause why) override;
  void cheatLeftOut(std::uint64_t lineNumber, std::string_view name,
                    std::string_view why) override;
  void gameLeftOut(std::uint64_t lineNumber, std::string_view title) override;
  // Told of the file just taken, by its name.
  void fileWritten(std::string_view name, std::size_t cheats) override;
};

// Tells the worker the notes on reading another emulator's file: "format"
// for the detection's, on the whole file, "line" for the others.
class PageReadNotes final : public ReadNotes {
 public:
  void noted(std::uint64_t line, std::string_view text,
             NoteAbout about) override;
};

// Tells the worker the notes of |notes| on the whole list.
void reportListNotes(const RunNotes& notes);
void reportNames(std::string_view output, std::string_view stem);
void reportExported(const TextFileCheck& check);
void reportFormat(std::string_view name, std::string_view title,
                  std::string_view fileFor);
void reportChoice(std::string_view choice, std::string_view name,
                  std::string_view shown);

// Keeps the message for how the run over |inName| and |outName| ended, and
// gives its exit status.
int keepMessage(RunStatus status, const char* inName, const char* outName);

// The command line's storage; the worker runs one conversion at a time.
extern DesktopRunBuffers buffers;

// The names of the page's downloads, of every row, as the names of one
// folder's files: "Download all" puts them side by side in its zip, and no
// two are the same.  A row that fails takes none.
extern FileNames pageNames;

// Whose names a conversion or an export takes: the page's rows', or, for
// the scripts of window.merivane, names of its own.
enum class NamesOf { Page, Own };

inline NamesOf namesOf(std::string_view names) {
  return names == "page" ? NamesOf::Page : NamesOf::Own;
}

}  // namespace merivane

#endif  // MERIVANE_WEB_PAGE_GLUE_H_
