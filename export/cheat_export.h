// Cheat files for today's emulators, made from a code list: the list is
// read by the conversion's own grammar (code_list_converter.h), whose line
// roles gather each game's cheats, and each game becomes one file in the
// format a CheatFileFormat writes (retroarch_file.h, duckstation_file.h).
//
// What a format cannot hold is left out whole, and reported: a cheat is never
// half written, since each of its code lines may govern the next.  Memory
// holds one game's cheats at a time, and the names of the files written.

#ifndef MERIVANE_EXPORT_CHEAT_EXPORT_H_
#define MERIVANE_EXPORT_CHEAT_EXPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/code_list_converter.h"
#include "export/file_names.h"
#include "textfile/text_line_reader.h"

namespace merivane {

// A code line as the files hold it: an 8-digit address word and a 4-digit
// value word, hex digits in upper case (both emulators read either case),
// the value's digits '?' where the user chooses them.
struct CodeWords {
  char address[8];
  char value[4];
  std::uint64_t line;  // in the list
};

struct Cheat {
  std::uint64_t line = 0;    // its description line, or its first code line
  std::uint64_t number = 0;  // the game's first cheat is 1
  std::string description;   // as the list has it, cut at kMaxTextBytes
  std::vector<CodeWords> codes;
  std::uint64_t badCodeLine = 0;  // the first that is no CodeWords, or 0
  // The first line of the cheat that was meant as a code line and that the
  // list's grammar ignores ("d0012345 0010", "???????? 0001", an indented
  // code), or 0.
  std::uint64_t ignoredCodeLine = 0;
};

struct Game {
  std::uint64_t line = 0;  // its title line, or the line that opened it
  std::string title;       // as the list has it, cut at kMaxTextBytes
  std::vector<Cheat> cheats;
};

// Titles and descriptions are kept to this many bytes of the list, and to
// as many of UTF-8 on a character's boundary: enough for any real one.
constexpr std::size_t kMaxTextBytes = 1024;

enum class LeftOutBecause {
  NotLeftOut,
  BadCodeLine,       // a code line that is not two hex words
  NoCodeLine,        // a cheat with no code line
  ChosenValue,       // "?" in a value, which no RetroArch core reads
  TooManyCodeLines,  // more than Beetle PSX reads of a cheat
  ChosenValueSplit,  // "?" in a value that is not one run of digits
  ChosenValues,      // "?" in more than one code line of a cheat
  // A line meant as one of its codes is ignored, and the cheat without it
  // would do something else: a condition dropped makes it unconditional.
  IgnoredCodeLine,
};

// Why a cheat is left out, in words for the user: "a code line is not an
// 8-digit and a 4-digit hex word".
std::string_view describe(LeftOutBecause why);

struct LeftOut {
  LeftOutBecause why = LeftOutBecause::NotLeftOut;
  std::uint64_t line = 0;  // the line it is about, or 0 for the cheat's own
};

// The text of a title or a description as both formats hold it: UTF-8
// (text_encoding.h), each control byte a blank, no blanks at either end.
std::string displayText(std::string_view listText);
// A cheat's name: its description's display text, or "Cheat K" for a
// cheat whose description leaves nothing, K its number in the game.
std::string cheatName(const Cheat& cheat);

// One format of cheat file.
class CheatFileFormat {
 public:
  // Whether |cheat|, which has code lines and all of them CodeWords, can be
  // written in this format.
  virtual LeftOut check(const Cheat& cheat) const = 0;
  // Appends to |file| the file of a game with the cheats |kept|, made
  // from the list |listName|.
  virtual void write(std::string_view listName,
                     const std::vector<const Cheat*>& kept,
                     std::string* file) const = 0;

 protected:
  ~CheatFileFormat() = default;
};

// The formats an export writes, by the names that merivane-export's --to
// and the page give them.
enum class ExportFormat { RetroArch, DuckStation };
struct ExportFormatName {
  std::string_view name;
  ExportFormat format;
};
constexpr ExportFormatName kExportFormatNames[] = {
    {"retroarch", ExportFormat::RetroArch},
    {"duckstation", ExportFormat::DuckStation},
};

// The format named |name| in |*format|; false if no format has that name.
bool exportFormatNamed(std::string_view name, ExportFormat* format);

// The writer of |format|'s files.
const CheatFileFormat& cheatFileFormatOf(ExportFormat format);

// The line every file opens with, a comment in both formats: which program
// made it and from which list.
std::string madeByLine(std::string_view listName);

// Kept: no file is written now, and that is no failure (a file of the
// user's in the way, which the folder told of).
enum class FileStatus { Ok, CantCreate, CantWrite, Kept };

// Where the files go: the program's folder, the page's downloads.
class CheatFiles {
 public:
  // Creates the file |name| (FileNames), writes all of |bytes| into it and
  // closes it.
  virtual FileStatus writeFile(std::string_view name,
                               std::string_view bytes) = 0;

 protected:
  ~CheatFiles() = default;
};

// What is reported to the user of a list's export.
class ExportNotes {
 public:
  // Line |lineNumber| of the list is ignored (LineObserver::ignoredLine).
  virtual void lineIgnored(std::uint64_t lineNumber,
                           std::string_view firstPiece, IgnoredBecause why) = 0;
  // The cheat |name| (cheatName) is left out, for the reason |why|, which
  // line |lineNumber| shows.
  virtual void cheatLeftOut(std::uint64_t lineNumber, std::string_view name,
                            LeftOutBecause why) = 0;
  // The game |title| (display text), whose title is on line |lineNumber|,
  // makes no file: it has no cheat that the format can hold.
  virtual void gameLeftOut(std::uint64_t lineNumber,
                           std::string_view title) = 0;
  // The file |name| was written, with |cheats| cheats.
  virtual void fileWritten(std::string_view name, std::size_t cheats) = 0;

 protected:
  ~ExportNotes() = default;
};

// The export of one list, as an observer of its conversion.  Every pointer
// must outlive it; |names| may be shared by the lists of one folder.
class CheatExport final : public LineObserver {
 public:
  // |listName| is the list as the files' first line names it, and
  // |untitledGame| the title of the game that code lines before any title
  // belong to: the list's name, for instance.
  CheatExport(const CheatFileFormat* format, std::string_view listName,
              std::string_view untitledGame, FileNames* names,
              CheatFiles* files, ExportNotes* notes);

  bool wantsRoles() const override { return true; }
  void lineBegins(std::uint64_t lineNumber, LineRole role) override;
  void lineText(std::string_view part) override;
  void ignoredLine(std::uint64_t lineNumber, std::string_view firstPiece,
                   IgnoredBecause why) override;

  // After the last line: writes the game still open, if there is one.
  // Gives the first failure of any file of the list, or Ok.
  FileStatus finish();

 private:
  // Reads a code line a part at a time, as it comes: an 8-digit hex word,
  // blanks or tabs, a 4-digit hex word whose digits may be '?', and
  // blanks or tabs; anything else makes it no CodeWords.
  class CodeLineReader {
   public:
    void start(std::uint64_t line);
    void take(std::string_view part);
    // Whether the line, which has ended, is CodeWords, and those in
    // |*words|.
    bool finish(CodeWords* words) const;
    std::uint64_t line() const { return words_.line; }

   private:
    enum class Stage { Address, Gap, Value, Trailing, Bad };
    Stage stage_ = Stage::Address;
    std::size_t digits_ = 0;
    CodeWords words_ = {};
  };

  void endLine();
  void openGame(std::uint64_t line);
  void openCheat(std::uint64_t line);
  void closeGame();
  void writeGame();
  static void keepText(std::string_view part, std::string* text);

  const CheatFileFormat* format_;
  std::string listName_;
  std::string untitledGame_;
  FileNames* names_;
  CheatFiles* files_;
  ExportNotes* notes_;
  FileStatus status_ = FileStatus::Ok;
  Game game_;
  bool gameOpen_ = false;
  bool cheatOpen_ = false;
  LineRole role_ = LineRole::Ignored;  // of the line being read
  CodeLineReader code_;
};

enum class ExportStatus { Ok, ReadError, CantCreate, CantWrite };

// Reads the list that |reader| gives into |exporter| and finishes it:
// ReadError at a read failure, after which the game still open is not
// written; else the first failure of a file, or Ok.  The list is converted
// to PSEMU's cheat file on its way; |converted|, if there is one, takes
// those bytes (as RunNotes::Sink hears them), and is closed, and a
// failure to take them is CantWrite.
ExportStatus exportList(TextLineReader* reader, CheatExport* exporter,
                        ByteSink* converted = nullptr);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_CHEAT_EXPORT_H_
