// Readers of the other emulators' cheat files into the export's model
// (cheat_export.h): RetroArch's (retroarch_reader.h), DuckStation's
// (duckstation_reader.h), PCSX-R's (pcsxr_reader.h) and ePSXe's
// (epsxe_reader.h).  Each such file is one game's.  A reader hears the file
// a line at a time (file_lines.h), keeps the cheats as the emulator would
// read them, and notes what it leaves out; the export then judges the
// cheats as it judges a code list's.
//
// In every format a line counts as a code line only with a code's shape,
// an 8-digit hex word first; a line of that shape that does not read as a
// code makes its cheat's bad code line, and the cheat is left out whole.

#ifndef MERIVANE_EXPORT_CHEAT_FILE_READER_H_
#define MERIVANE_EXPORT_CHEAT_FILE_READER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "export/cheat_export.h"
#include "export/code_types.h"
#include "export/file_lines.h"
#include "export/input_format.h"
#include "textfile/text_line_reader.h"

namespace merivane {

// What a reader notes.  A line note is about a line it ignores, a cheat
// note about a cheat it leaves out, a file note about the whole file.
enum class ReadNote {
  NotOfTheFormat,      // line: none of the format's lines
  NoCheatOpen,         // line: a cheat's line before any cheat's name
  EmptyName,           // line: "[]", which DuckStation rejects
  UnknownKey,          // line: metadata that DuckStation does not know
  BadOption,           // line: an Option or OptionRange that does not read
  UnknownActivation,   // line: neither EndFrame nor Manual
  HandledByRetroArch,  // cheat: "cheatK_handler = 1", with no code
  ReplacedByLater,     // cheat: a later one of the same name replaces it
  NotGameshark,        // cheat: a "Type" other than Gameshark
  NoCheatCount,        // file: RetroArch's "cheats = N" is missing
};

// The note's text after "LIST:LINE: ", with the cheat's name |cheat| for
// a cheat note:
//   line ignored: it is none of DuckStation's lines
//   cheat "Max HP" left out: a later cheat of the same name replaces it
std::string readNoteText(ReadNote why, std::string_view cheat);

// What a note on a file read from another emulator is about, for those who
// count and order them: never read from its words.
enum class NoteAbout {
  Input,         // the whole file (its line is 0)
  Line,          // a line, ignored
  CheatLeftOut,  // a cheat, left out
  CheatWritten,  // a cheat, written all the same
};

// What each of the readers' notes is about.
constexpr NoteAbout aboutOf(ReadNote why) {
  switch (why) {
    case ReadNote::HandledByRetroArch:
    case ReadNote::ReplacedByLater:
    case ReadNote::NotGameshark:
      return NoteAbout::CheatLeftOut;
    case ReadNote::NoCheatCount:
      return NoteAbout::Input;
    default:
      return NoteAbout::Line;
  }
}

// Hears the notes on a file read from another emulator: the readers',
// the code types' (code_types.h) and detection's (input_format.h).
class ReadNotes {
 public:
  // The note |text| on line |line|, or on the whole file for 0, about
  // what |about| says.
  virtual void noted(std::uint64_t line, std::string_view text,
                     NoteAbout about) = 0;

 protected:
  ~ReadNotes() = default;
};

// A reader of one format: hears the lines, then finish() leaves the game
// in |game|.  |game| and |notes| must outlive it.
class CheatFileReader : public LineListener {
 public:
  virtual void finish() = 0;

 protected:
  CheatFileReader(Game* game, ReadNotes* notes) : game_(game), notes_(notes) {}
  ~CheatFileReader() = default;

  // Notes |why| on line |line|, of the cheat |cheat| for a cheat note.
  void note(std::uint64_t line, ReadNote why, std::string_view cheat = {}) {
    notes_->noted(line, readNoteText(why, cheat), aboutOf(why));
  }
  // Opens a cheat of the game on line |line|, named |description|.
  Cheat& openCheat(std::uint64_t line, std::string_view description);
  // Takes |text| as a code line of |cheat|: its codes, or its bad code line
  // (the cheat is then left out, and keeps no codes).
  void takeCode(Cheat* cheat, std::string_view text, std::uint64_t line,
                CodeSeparator separator);
  // Line |line|, |text|, of a format whose code lines stand under a name
  // line and hold two words split by blanks (PCSX-R's, ePSXe's): a code
  // line of the last cheat, or of an unnamed one before any name; a line
  // with no code's shape is noted, and changes nothing.
  void takeCodeLine(std::uint64_t line, std::string_view text);
  // Makes line |line| the bad code line of |cheat|, if it has none yet.
  void badCode(Cheat* cheat, std::uint64_t line);
  // Numbers the cheats 1, 2, ... as they stand.
  void numberCheats();

  Game* game_;
  ReadNotes* notes_;
};

// Reads the file of |format|, which is no code list, that |reader| gives,
// into |*game|, noting what it leaves out in |notes|.
LinesStatus readCheatFile(InputFormat format, TextLineReader* reader,
                          Game* game, ReadNotes* notes);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_CHEAT_FILE_READER_H_
