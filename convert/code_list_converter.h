// Conversion of an Action Replay code list into a PSEMU cheat file.
//
// The code list, line by line:
//   # comment                 copied as it stands
//   "Game title"              opens a game
//   "Cheat description"       opens a cheat of the game
//   80012345 0063             a code: a line beginning with 0-9 or A-F
//   .end                      closes the game
// Any other line is ignored.  The cheat file opens with FileHeader; a game
// is a line "*S????????|title" and ends with "**" and an empty line; a cheat
// is a line "-description", its code lines, and a line "--".

#ifndef MERIVANE_CONVERT_CODE_LIST_CONVERTER_H_
#define MERIVANE_CONVERT_CODE_LIST_CONVERTER_H_

#include <string_view>

#include "textfile/text_file.h"

namespace merivane {

// The fixed texts of the cheat file.
// "coverted" is fixed: stored files and scripts compare it, so keep it.
constexpr std::string_view FileHeader =
    "# cheat codes coverted from Action Replay format to PSEMU format by "
    "merivane Quillet\n";
constexpr std::string_view GameHeaderPrefix = "*S????????|";
constexpr std::string_view CheatPrefix = "-";
constexpr std::string_view CheatTerminator = "--\n";
constexpr std::string_view GameTerminator = "**\n\n";

// What a line of the code list is, told by its first bytes.
enum class LineKind { CommentLine, QuotedLine, CodeLine, EndLine, OtherLine };

LineKind classifyLine(std::string_view firstPiece);

// Whether a line beginning with |c| is a code line: 0-9 or A-F.
constexpr bool beginsCodeLine(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

enum class ConverterState {
  AwaitingTitle = 0,  // no game is open; a quoted line is a title
  TitleWritten = 1,   // a game is open and no code since
  CodesWritten = 2,   // codes written, their cheat not yet closed with "--"
};

// Turns the line pieces of a code list into cheat-file text, one piece at a
// time.  The writer must outlive the converter.
class CodeListConverter {
 public:
  explicit CodeListConverter(TextLineWriter* writer) : writer_(writer) {}

  // Writes what |piece| makes.  A piece that continues a line goes where its
  // line goes: copied, part of a quoted text, or dropped.
  void convertLine(const LinePiece& piece);

  ConverterState state() const { return state_; }

 private:
  // What becomes of the rest of the current line.
  enum class LineRest { kCopy, kQuoted, kDrop };

  // Takes its piece by value, so that the caller's may stay in registers.
  void convertOtherPiece(LinePiece piece);
  void startLine(LineKind kind);
  void writeQuoted(const LinePiece& piece, std::size_t from);

  TextLineWriter* writer_;
  ConverterState state_ = ConverterState::AwaitingTitle;
  LineRest rest_ = LineRest::kDrop;
};

inline void CodeListConverter::convertLine(const LinePiece& piece) {
  // Code lines are most of a code list: they take the shortest way.
  if (piece.beginsLine && piece.length > 0 && beginsCodeLine(piece.data[0])) {
    state_ = ConverterState::CodesWritten;
    rest_ = LineRest::kCopy;
    writer_->writePiece(piece);
    return;
  }
  convertOtherPiece(piece);
}

enum class ConvertStatus { kOk, kReadError, kWriteError };

// Converts the whole input: FileHeader first, then every piece the reader
// delivers.  Stops at the first read or write failure.  Closes nothing.
ConvertStatus convertAll(TextLineReader* reader, TextLineWriter* writer);

}  // namespace merivane

#endif  // MERIVANE_CONVERT_CODE_LIST_CONVERTER_H_
