// What merivane-export tells of a list, and of the run: the notes of
// merivane itself (run/run_notes.h: lines ignored, what is said of the
// whole list) and the export's own (a cheat or a game left out), in the
// order of the lines they name; the failures of a list; and the count that
// ends a run that noted anything:
//
//   merivane-export: codes.txt:4: line ignored: an indented line
//   merivane-export: codes.txt:6: cheat "Short" left out: a code line ...
//   merivane-export: codes.txt: nothing to convert: the list is empty
//   merivane-export: 3 files written; 2 cheats left out; 4 lines ignored
//
// The texts stand here once; the program prints them after its name and
// the path they are about.

#ifndef MERIVANE_EXPORT_EXPORT_REPORT_H_
#define MERIVANE_EXPORT_EXPORT_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/cheat_export.h"
#include "export/cheat_file_reader.h"
#include "run/run_notes.h"
#include "textfile/byte_stream.h"

namespace merivane {

// Every note and message of merivane-export begins with this.
constexpr std::string_view kExportNotePrefix = "merivane-export: ";

// How a list failed, before or after its files.
enum class ListFailure { CantOpen, CantRead, NameForManyGames };

// The message on a list that failed, after its path: ": cannot open the
// list: No such file or directory\n".  |reason| is the system's words, or
// empty.
std::string listFailureText(ListFailure failure, std::string_view reason);

// The notes of one list's export.  It passes the bytes read and written
// to RunNotes through runNotes(), as merivane's run does, and hears the
// notes of the reading of another emulator's file and of its detection.
class ListReport final : public ExportNotes, public ReadNotes {
 public:
  // The notes of each kind shown by their lines, as merivane's.
  static constexpr std::size_t kShownNotes = RunNotes::kShownNotes;

  RunNotes* runNotes() { return &runNotes_; }
  // Where a code list's conversion writes its cheat file, which an export
  // does not keep: RunNotes hears it.  An input of which none comes is
  // another emulator's file, on which merivane's own notes say nothing.
  ByteSink* converted() { return &converted_; }

  void lineIgnored(std::uint64_t lineNumber, std::string_view firstPiece,
                   IgnoredBecause why) override;
  void cheatLeftOut(std::uint64_t lineNumber, std::string_view name,
                    std::string_view why) override;
  void gameLeftOut(std::uint64_t lineNumber, std::string_view title) override;
  // The folder tells of the files it writes (cheat_folder.h).
  void fileWritten(std::string_view, std::size_t) override {}
  // A note of the reading: on the whole input for |line| 0 (": no line is
  // in a format that is read ...\n"), else on its line, counted as a line
  // ignored or a cheat left out by its words.
  void noted(std::uint64_t line, std::string_view text,
             NoteAbout about) override;

  // After the list: its notes, each the text after the list's path, in
  // UTF-8 with its LF (":12: line ignored: ...\n").  The notes on lines
  // stand in the order of their lines, then the counts of those not shown,
  // then what is said of the whole list.  An empty list, or one that does
  // not look like text, has that one note alone.
  std::vector<std::string> notes() const;

  std::uint64_t linesIgnored() const { return linesIgnored_; }
  std::uint64_t cheatsLeftOut() const { return cheatsLeftOut_; }

 private:
  struct LineNote {
    std::uint64_t line;
    std::string text;
  };

  // The conversion's output on its way to RunNotes, and whether any came.
  class Converted final : public ByteSink {
   public:
    explicit Converted(RunNotes* notes) : sink_(&nowhere_, notes) {}
    IoStatus write(const char* data, std::size_t length) override {
      came_ = true;
      return sink_.write(data, length);
    }
    IoStatus close() override { return sink_.close(); }
    bool came() const { return came_; }

   private:
    DiscardSink nowhere_;
    RunNotes::Sink sink_;
    bool came_ = false;
  };

  RunNotes runNotes_;
  Converted converted_{&runNotes_};
  std::vector<LineNote> cheats_;
  std::vector<LineNote> games_;
  std::vector<LineNote> readLines_;  // the reading's lines ignored
  std::vector<std::string> inputNotes_;
  std::uint64_t readLinesIgnored_ = 0;
  std::uint64_t linesIgnored_ = 0;
  std::uint64_t cheatsLeftOut_ = 0;
  std::uint64_t cheatsNoted_ = 0;
  std::uint64_t gamesLeftOut_ = 0;
};

// The note that ends a run that noted anything, with its LF: "3 files
// written; 2 cheats left out; 4 lines ignored\n", and the files kept,
// when there are any.
std::string runCountText(std::uint64_t filesWritten, std::uint64_t filesKept,
                         std::uint64_t cheatsLeftOut,
                         std::uint64_t linesIgnored);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_EXPORT_REPORT_H_
