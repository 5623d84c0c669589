// The notes a run of the command line prints on standard error, in the
// form compilers give theirs, on what the cheat file leaves out: the
// program's name, the input's path, the line's number where there is one,
// and the note's words, which stand below and in run/ignored_reason.cc,
// and nowhere else.  testdata/notes.txt is a list with a note of every
// kind on a line, and testdata/notes.stderr what a run prints for it.
//
// They change nothing of the cheat file, the messages or the exit status.
// The notes keep a fixed amount of memory, whatever the list: the first
// kShownNotes of each kind, then counts.

#ifndef MERIVANE_RUN_RUN_NOTES_H_
#define MERIVANE_RUN_RUN_NOTES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/code_list_converter.h"
#include "textfile/byte_stream.h"
#include "textfile/text_file_check.h"

namespace merivane {

// Every note begins with the program's name, then the input's path as the
// program received it, then the note's own text (RunNotes::note).
constexpr std::string_view kNotePrefix = "merivane: ";

// The words of the notes.  A note on a line is ":", its number, ": " and
// its words; a note on the whole list, or a count, ": " and its words.
// clang-format off
// An ignored line: these words, ": ", why (reasonInBrief) and, for a line
// meant as a code of the cheat it stands in, what the cheat loses.
constexpr std::string_view kNoteLineIgnored = "line ignored";
constexpr std::string_view kNoteLosesCode = "; the cheat is written without it";
constexpr std::string_view kNoteLosesCondition = "; the cheat is written without this condition and now runs always";
constexpr std::string_view kNoteCheatWithoutCode = "cheat with no code line";
constexpr std::string_view kNoteValueToChoose = "code line holds a value to choose (?): copied as it stands; set it before use";
constexpr std::string_view kNoteEmpty = "nothing to convert: the list is empty";
constexpr std::string_view kNoteNothingConverted = "nothing to convert: no line is a title, a description, a code, a comment or .end";
constexpr std::string_view kNoteLooksBinary = "this looks like a picture or other binary file, not a code list";
// These words, the Ctrl-Z's place from 1, and kNoteEndsEarlyAfter.
constexpr std::string_view kNoteEndsEarly = "the list ends early, at an end-of-file mark (Ctrl-Z) at byte ";
constexpr std::string_view kNoteEndsEarlyAfter = ": the text after it is not converted";
// clang-format on

// The count of the notes on lines of a kind that are not shown: the
// number, a space and the words for one or for more.
struct MoreNotesWords {
  std::string_view one;
  std::string_view many;
};
// clang-format off
constexpr MoreNotesWords kNoteMoreIgnored = {"more line ignored", "more lines ignored"};
constexpr MoreNotesWords kNoteMoreWithoutCode = {"more cheat with no code line", "more cheats with no code line"};
constexpr MoreNotesWords kNoteMoreValuesToChoose = {"more code line holds a value to choose", "more code lines hold a value to choose"};
// clang-format on

// What a note is about: a line, by its number; the count of those of a
// kind not shown by their lines; or the whole list.
enum class NoteKind {
  IgnoredLine,
  CheatWithoutCode,
  ValueToChoose,
  MoreIgnored,
  MoreWithoutCode,
  MoreValuesToChoose,
  Empty,
  LooksBinary,
  EndsEarly,
  NothingConverted,
};

// The text of one note after the path: ASCII, one line, with its LF.
class NoteText {
 public:
  std::string_view text() const { return std::string_view(bytes_, length_); }
  NoteKind kind() const { return kind_; }
  // The note's own words: its text after the ": " that follows the path or
  // the line's number, without its LF ("the list is empty").
  std::string_view words() const;

 private:
  friend class RunNotes;
  void add(std::string_view text);
  // ": ", |words| and the LF that ends the note.
  void addWords(std::string_view words);
  void addNumber(std::uint64_t number);

  // A line number of 20 digits and the longest reason fit.
  char bytes_[160] = {};
  std::size_t length_ = 0;
  NoteKind kind_ = NoteKind::IgnoredLine;
};

// Hears of a conversion what its notes need: the lines it ignored and the
// cheats it left with no code line (LineObserver), the first bytes of its
// input and whether its output holds more than the file's header (Source
// and Sink, which pass the bytes through).
class RunNotes final : public LineObserver {
 public:
  // The notes of each kind shown by their lines; the rest are counted.
  static constexpr std::size_t kShownNotes = 10;
  // The first bytes of the input, which tell whether it looks like a text
  // file: a picture or a program shows it at once, and a large list pays
  // nothing more for the look.
  static constexpr std::size_t kLookedAt = 4096;

  // The input, as the conversion reads it.
  class Source final : public ByteSource {
   public:
    Source(ByteSource* source, RunNotes* notes)
        : source_(source), notes_(notes) {}
    IoStatus read(char* buffer, std::size_t capacity,
                  std::size_t* length) override;
    bool canReadAgain() const override { return source_->canReadAgain(); }
    // Read again, the bytes pass through unseen: the notes have seen them.
    bool readAgain() override;

   private:
    ByteSource* source_;
    RunNotes* notes_;
    bool readBefore_ = false;
  };

  // The cheat file, as the conversion writes it.
  class Sink final : public ByteSink {
   public:
    Sink(ByteSink* sink, RunNotes* notes) : sink_(sink), notes_(notes) {}
    IoStatus write(const char* data, std::size_t length) override;
    IoStatus close() override { return sink_->close(); }

   private:
    ByteSink* sink_;
    RunNotes* notes_;
  };

  void ignoredLine(std::uint64_t lineNumber, std::string_view firstPiece,
                   IgnoredBecause why) override;
  void cheatWithoutCode(std::uint64_t lineNumber) override;
  void cheatLosesLine(std::uint64_t lineNumber, LostCodeLine lost) override;
  void valueToChoose(std::uint64_t lineNumber) override;

  // Note |index|, counted from 0, of the run that has ended, in |*note|;
  // false, and |*note| untouched, past the last.  The notes stand in the
  // order of the lines they name, then the counts of the rest, then what
  // is said of the whole list.  A list that is empty, or does not look
  // like a text file, has that one note alone.
  bool note(std::size_t index, NoteText* note) const;
  // The line that note |index| names, or 0 for a count or a note on the
  // whole list: what merges the notes with others in the order of lines.
  std::uint64_t lineOf(std::size_t index) const;
  // Whether the list is empty or does not look like a text file: its one
  // note says so, and no other note on it is worth reading.
  bool notAList() const { return bytesRead_ == 0 || looksBinary(); }

 private:
  // The kinds of notes on a line, each shown kShownNotes times, then
  // counted.
  enum class LineNoteKind { Ignored, CheatWithoutCode, ValueToChoose };
  static constexpr int kLineNoteKinds = 3;
  // A note on a line, by its number: an ignored line, why, and what its
  // cheat loses; a cheat with no code line; a value to choose.
  struct LineNote {
    std::uint64_t line = 0;
    IgnoredBecause why = IgnoredBecause::NotIgnored;
    LostCodeLine lost = LostCodeLine::None;
  };
  // The notes of one kind: the first kShownNotes, and how many in all.
  struct LineNotes {
    LineNote shown[kShownNotes] = {};
    std::uint64_t count = 0;
    std::size_t shownCount() const {
      return count < kShownNotes ? static_cast<std::size_t>(count)
                                 : kShownNotes;
    }
    void add(const LineNote& note) {
      if (count < kShownNotes) shown[count] = note;
      ++count;
    }
  };

  void see(const char* data, std::size_t length);
  bool looksBinary() const;
  // The line notes of every kind in the order of their lines: the one at
  // |index| of them, if there is one, and its kind.
  bool lineNote(std::size_t index, const LineNote** note,
                LineNoteKind* kind) const;
  void addLineNote(const LineNote& note, NoteText* text,
                   LineNoteKind kind) const;

  LineNotes of_[kLineNoteKinds];
  TextFileCheck check_;
  std::uint64_t bytesRead_ = 0;
  // Among the bytes looked at after the Ctrl-Z that ends the input, a
  // byte that no text holds, and one of text: the list goes on after it.
  bool binaryBehindCtrlZ_ = false;
  bool textBehindCtrlZ_ = false;
  std::uint64_t bytesWritten_ = 0;
};

}  // namespace merivane

#endif  // MERIVANE_RUN_RUN_NOTES_H_
