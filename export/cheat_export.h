// Cheat files for today's emulators, made from a code list: the list is
// read by the conversion's own grammar (code_list_converter.h), whose line
// roles gather each game's cheats, and each game becomes one file in the
// format a CheatFileFormat writes (export_formats.h lists them); or, for a
// format of the whole list, the list's conversion becomes one file.
//
// What a format cannot hold is left out whole, and reported: a cheat is never
// half written, since each of its code lines may govern the next.  Memory
// holds one game's cheats at a time, and the names of the files written;
// a format of the whole list holds its file until the list ends.

#ifndef MERIVANE_EXPORT_CHEAT_EXPORT_H_
#define MERIVANE_EXPORT_CHEAT_EXPORT_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/code_list_converter.h"
#include "export/file_names.h"
#include "run/run.h"
#include "textfile/text_line_reader.h"

namespace merivane {

// The value digit that the user chooses.
constexpr char kChosenDigit = '?';

// A code line as the files hold it: an 8-digit address word and a 4-digit
// value word, hex digits in upper case (both emulators read either case),
// the value's digits '?' where the user chooses them.
struct CodeWords {
  char address[8];
  char value[4];
  std::uint64_t line;  // in the list
  // The 32-bit code types (code_types.h) take an 8-digit value word: its
  // last four digits, after those of |value|, and the number of digits.
  char valueRest[4] = {};
  std::uint8_t valueDigits = 4;
};

// The value word of |code|, 4 or 8 digits.
inline std::string valueText(const CodeWords& code) {
  std::string value(code.value, sizeof code.value);
  if (code.valueDigits == 8) {
    value.append(code.valueRest, sizeof code.valueRest);
  }
  return value;
}

// Appends the code line |code| to |file| as every format writes it: its
// address word, one blank and its value word.
inline void appendCode(const CodeWords& code, std::string* file) {
  file->append(code.address, sizeof code.address);
  *file += ' ';
  file->append(code.value, sizeof code.value);
  if (code.valueDigits == 8) {
    file->append(code.valueRest, sizeof code.valueRest);
  }
}

// What the other emulators' files carry of a cheat besides its name and
// codes (cheat_file_reader.h).
struct CheatDetails {
  std::string group;   // DuckStation's "[Group\Name]": the part before "\"
  std::string detail;  // DuckStation's "Description = ...", as the file has it
  std::string author;  // DuckStation's "Author = ..."
  enum class Activation { EachFrame, Manual };
  Activation activation = Activation::EachFrame;
  // DuckStation's "Option = Name:Value" lines, a list of values to pick
  // for the "?" digits, and its "OptionRange = min:max".
  struct Option {
    std::string name;
    std::uint32_t value = 0;
  };
  std::vector<Option> options;
  bool hasOptionRange = false;
  std::uint32_t optionMin = 0;
  std::uint32_t optionMax = 0;
};

// A cheat's details, kept apart, and copied with it: the cheats of a code
// list, which have none, stay small and cost no allocation.
class CheatDetailsBox {
 public:
  CheatDetailsBox() = default;
  CheatDetailsBox(const CheatDetailsBox& other) { *this = other; }
  CheatDetailsBox& operator=(const CheatDetailsBox& other) {
    if (this != &other) {
      box_ = other.box_ ? std::make_unique<CheatDetails>(*other.box_) : nullptr;
    }
    return *this;
  }
  CheatDetailsBox(CheatDetailsBox&&) noexcept = default;
  CheatDetailsBox& operator=(CheatDetailsBox&&) noexcept = default;

  // The details, all empty until edit() is first called.
  const CheatDetails& get() const;
  CheatDetails& edit() {
    if (!box_) box_ = std::make_unique<CheatDetails>();
    return *box_;
  }

 private:
  std::unique_ptr<CheatDetails> box_;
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
  bool enabled = false;  // RetroArch's "_enable = true", PCSX-R's "[*Name]"
  CheatDetailsBox details;
};

struct Game {
  std::uint64_t line = 0;  // its title line, or the line that opened it
  std::string title;       // as the list has it, cut at kMaxTextBytes
  std::vector<Cheat> cheats;
  // From a DuckStation database file's header comment,
  // "; [ Name (Region) (Year) (Publisher) {SERIAL} <short name> ]": the
  // game's serial; |title| then holds its name and region.
  std::string serial;
};

// Titles and descriptions are kept to this many bytes of the list, and to
// as many of UTF-8 on a character's boundary: enough for any real one.
constexpr std::size_t kMaxTextBytes = 1024;

// Why a cheat is left out, in words for the user ("it has no code line"),
// or empty for a cheat that is kept; and the line it is about, or 0 for the
// cheat's own.  Each format words its own reasons, in its own file.
struct LeftOut {
  std::string_view why;
  std::uint64_t line = 0;
};

// Why a cheat is left out, in words, for the reasons that hold for every
// format.
// clang-format off
constexpr std::string_view kBadCodeLine = "a code line is not an 8-digit and a 4-digit hex word";
constexpr std::string_view kNoCodeLine = "it has no code line";
constexpr std::string_view kIgnoredCodeLine = "a line meant as one of its codes is ignored, and without it the cheat would do something else";
// clang-format on

// The text of a title or a description as the formats hold it: UTF-8
// (text_encoding.h), each control byte a blank, no blanks at either end.
std::string displayText(std::string_view listText);
// A cheat's own name: its description's display text, or unnamedCheat()
// for a cheat whose description leaves nothing.
std::string cheatOwnName(const Cheat& cheat);
// A cheat's name as a format without groups writes it, and as the notes
// give it: its own name, after its group's and ": " if it has a group
// ("Weapons: Max Ammo").
std::string cheatName(const Cheat& cheat);
// The name of the cheat numbered |number| in its game that has none:
// "Cheat K".
std::string unnamedCheat(std::uint64_t number);

// Which files a format makes of a list.
enum class FilesOf {
  EachGame,   // one for each game, of the cheats the format can hold
  WholeList,  // one for the list, from its conversion to PSEMU's file
};

// Whether a format offers the user a choice of a value ('?' digits): if it
// does not, a cheat whose value has options to choose from becomes a cheat
// for each option, its value put into the '?' digits.
enum class Choices { NotOffered, Offered };

// One format of cheat file: its rules, in a file of its own, and its row in
// the table of formats (export_formats.h).
class CheatFileFormat {
 public:
  virtual FilesOf filesOf() const { return FilesOf::EachGame; }
  virtual Choices choices() const { return Choices::NotOffered; }
  // What its files' names end with.
  virtual std::string_view extension() const { return FileNames::kExtension; }

  // Of a format of each game, and of any for a game of another emulator's
  // file: whether |cheat|, which has code lines and all of them CodeWords,
  // can be written in it.
  virtual LeftOut check(const Cheat& cheat) const = 0;
  // Of a format of each game, and of any format for a game of another
  // emulator's file: appends to |file| the file of the game |title|
  // (display text) with the cheats |kept|, made from the list |listName|.
  virtual void write(std::string_view listName, std::string_view title,
                     const std::vector<const Cheat*>& kept,
                     std::string* file) const = 0;

  // Of a format of the whole list: appends to |file| the list's file,
  // made from |converted|, the list converted to PSEMU's cheat file as
  // merivane writes it.
  virtual void writeList(std::string_view converted, std::string* file) const {
    (void)converted;
    (void)file;
  }

 protected:
  ~CheatFileFormat() = default;
};

// The line a file opens with, a comment that begins with |commentMark|:
// which program made it and from which list.
std::string madeByLine(std::string_view commentMark, std::string_view listName);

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
  // The cheat |name| (cheatName) is left out, for the reason |why|, in
  // words (LeftOut), which line |lineNumber| shows.
  virtual void cheatLeftOut(std::uint64_t lineNumber, std::string_view name,
                            std::string_view why) = 0;
  // The game |title| (display text), whose title is on line |lineNumber|,
  // makes no file: it has no cheat that the format can hold.
  virtual void gameLeftOut(std::uint64_t lineNumber,
                           std::string_view title) = 0;
  // The file |name| was written, with |cheats| cheats.
  virtual void fileWritten(std::string_view name, std::size_t cheats) = 0;

 protected:
  ~ExportNotes() = default;
};

// What each cheat that a format holds passes before it is written: a check
// of the code types the engines run (input_export.h), for one.  It may note
// the cheat, and it says whether the cheat is written.
class WrittenCheatCheck {
 public:
  virtual bool keep(const Cheat& cheat) = 0;

 protected:
  ~WrittenCheatCheck() = default;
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

  // Takes bytes of the list's conversion to PSEMU's cheat file, which a
  // format of the whole list makes its file of (exportList hands them in).
  void keepConverted(const char* data, std::size_t length);

  // After the last line: writes the game still open, if there is one, or
  // the file of the whole list.  Gives the first failure of any file of
  // the list, or Ok.
  FileStatus finish();

  // Each cheat that the format holds passes |check|, if it is not null,
  // which must outlive the export, before it is written.
  void setCheck(WrittenCheatCheck* check) { check_ = check; }
  // Judges and writes |game|, a game read from another emulator's file
  // (cheat_file_reader.h), its title the one its file is named by, into a
  // file of its own, whatever files the format makes of a list.
  void exportGame(Game* game);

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
  void writeGame(const Game& game);
  void writeFile(std::string_view name, const std::string& file,
                 std::size_t cheats);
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
  // The start of a code line read with no cheat open, to judge its shape.
  std::string shapeText_;
  WrittenCheatCheck* check_ = nullptr;
  // Whether a game of another emulator's file was exported: then no file
  // of the whole list is made.
  bool otherFile_ = false;
  // Of a format of the whole list: the list's conversion, and its cheats.
  std::string converted_;
  std::size_t listCheats_ = 0;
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

// The status of the command line's run for an export that ended with
// |status|, whose message and exit status it gives (run/run.h).
RunStatus runStatusOf(ExportStatus status);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_CHEAT_EXPORT_H_
