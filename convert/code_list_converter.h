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

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/converter_steps.h"
#include "convert/line_grammar.h"
#include "textfile/block_scanner.h"
#include "textfile/text_file.h"
#include "textfile/text_line_reader.h"
#include "textfile/text_line_writer.h"

namespace merivane {

// What the grammar means for the reader: the first bytes of the lines that
// are copied whole, comments and codes, which it hands out in stretches as they
// stand.
constexpr ByteSet wholeLineStarts() {
  ByteSet starts;
  for (int c = 0; c < 256; ++c) {
    if (beginsWholeLine(static_cast<char>(c))) {
      starts.add(static_cast<unsigned char>(c));
    }
  }
  return starts;
}
// The scanner's vector kernels match the set as ranges of byte values, and
// fall back to a byte at a time on more than they hold.
static_assert(wholeLineStarts().ranges() <= BlockScanner::kMaxRanges,
              "the first bytes of whole lines make too many ranges for the "
              "scanner's vector kernels");

// The two paths through the converter, which write the same bytes for any
// input: the fast path walks the reader's window itself, the piece path
// converts one piece at a time.  The program takes the fast path; the
// tests hold each against the other.
enum class ConvertPath { Fast, Pieces };

// Hears of the lines of the list as the conversion reads them: by default
// of the lines it leaves out and the cheats it leaves with no code line,
// for a report to the user, and, for an observer that wants them, of
// every line's role, for a reader of the list that writes something else
// from it.  Each function does nothing unless an observer overrides it.  Both
// paths through the converter report the same lines.
class LineObserver {
 public:
  // Line |lineNumber|, counted from 1, is ignored, for the reason |why|;
  // |firstPiece| is its first piece, without its line end.  A line whose
  // first piece is empty or spaces and tabs alone is not reported: nothing
  // is kept of a piece to judge the pieces after it by.
  virtual void ignoredLine(std::uint64_t lineNumber,
                           std::string_view firstPiece, IgnoredBecause why) {
    (void)lineNumber;
    (void)firstPiece;
    (void)why;
  }

  // The cheat whose description is line |lineNumber| has ended, at the
  // next title, description or end line or at the end of the list, with
  // no code line of its own: the cheat file gets it with nothing to do.
  // Reported in the order the cheats end, which is the order of their
  // lines.
  virtual void cheatWithoutCode(std::uint64_t lineNumber) { (void)lineNumber; }

  // The ignored line |lineNumber|, just reported by ignoredLine, was meant
  // as one of the codes of the cheat it stands in, which is written without
  // it: |lost| says whether a code or a condition, without which the cheat
  // runs always.
  virtual void cheatLosesLine(std::uint64_t lineNumber, LostCodeLine lost) {
    (void)lineNumber;
    (void)lost;
  }

  // Code line |lineNumber| holds a value to choose (kValueToChoose): it is
  // copied as it stands, and the user sets it before use.  Reported once
  // for a line, in the order of the lines.
  virtual void valueToChoose(std::uint64_t lineNumber) { (void)lineNumber; }

  // Whether the observer wants lineBegins and lineText.  Asked once, when
  // a conversion starts; an observer that wants them is reported them on
  // the piece path, whatever path the conversion was given (ConvertPath).
  virtual bool wantsRoles() const { return false; }

  // Line |lineNumber|, counted from 1 as for ignoredLine, begins, and plays
  // |role|, which is never LineRole::Ignored: an ignored line is reported
  // by ignoredLine alone, and a blank one not at all.  Lines are reported
  // in order.
  virtual void lineBegins(std::uint64_t lineNumber, LineRole role) {
    (void)lineNumber;
    (void)role;
  }
  // The next part of the text of the line that began last; zero or more
  // parts follow each lineBegins, none of them empty, and together they
  // are the line's text: for a code line or a comment, the whole line; for
  // a title or a description, the quoted text without its quotes, up to
  // the closing quote or the line's end; for an end line, nothing.  A text
  // holds no LF and not the CR of a CR LF, but the bytes as the reader
  // reads them (text_line_reader.h): what the cheat file gets of the line
  // between its fixed text and its line end.  |part| is valid during the
  // call only.
  virtual void lineText(std::string_view part) { (void)part; }

 protected:
  // An observer is never deleted through this class, so it needs no
  // virtual destructor, nor the program the C++ library's operator delete
  // that one would bring.
  ~LineObserver() = default;
};

// Turns the line pieces of a code list into cheat-file text, one piece at a
// time (the piece path, code_list_converter.cc), or a window at a time (the
// fast path, fast_path.cc).  The writer, and the observer if there is one,
// must outlive the converter.  Without an observer it reports nothing, and
// only notes whether an observer would have been reported anything
// (mayReport).
class CodeListConverter {
 public:
  explicit CodeListConverter(TextLineWriter* writer,
                             LineObserver* observer = nullptr)
      : writer_(writer), observer_(observer), kernel_(bestScanKernel()) {}

  // Writes what |piece| makes.  A piece that continues a line goes where its
  // line goes: copied, part of a quoted text, or dropped.  A stretch of
  // whole lines (LinePiece::isLineStretch) is copied.
  void convertLine(const LinePiece& piece);

  // Converts, straight from the reader's window, the lines that lie whole
  // in it from the reader's position on, as long as no CR in them is
  // dropped but those before their LF, and leaves the reader after them.
  // Does nothing if the reader is not at the start of a line.  What it
  // writes is what convertLine would write for the same lines.
  void convertWindow(TextLineReader* reader);

  // Reports to the observer, which wants roles, the roles and texts of the
  // lines that |piece| begins or goes on with, but not the ignored ones,
  // which convertLine reports.  Called for each piece just before
  // convertLine, on the piece path.
  void reportRoles(const LinePiece& piece);

  // At the end of the list: reports a cheat still open with no code line.
  void finish();

  // Without an observer: whether a line so far would have been reported to
  // one, or may have been: an ignored line that is not blank, or a cheat
  // that may have ended with no code line.  A value to choose is looked
  // for by the reader (TextLineReader::watchFor).
  bool mayReport() const { return mayReport_; }

 private:
  // How the fast path keeps the lines it walks: FlagLines without an
  // observer, which only sets mayReport_; CountedLines with one, which
  // counts lines where it reports one (fast_path.cc).
  class FlagLines;
  class CountedLines;
  // Walks the window, as convertWindow says, keeping |lines|.
  template <typename Lines>
  void walkWindow(TextLineReader* reader, const WindowView& view, Lines* lines);
  // Puts a stretch of lines copied whole of the window (fast_path.cc).
  template <typename Lines>
  bool putStretch(const WindowView& view, std::size_t* at, std::size_t* next,
                  WindowView::Events* events, BufferSpan* span, Lines* lines);
  // Puts a line of the window that is decided where it lies (fast_path.cc).
  template <typename Lines>
  void putDecidedLine(const WindowView& view, std::size_t at,
                      std::size_t lineEnd, BufferSpan* span, Lines* lines);

  void convertOtherPiece(const LinePiece& piece);
  // Notes what a stretch of whole lines holds: whether a code line is among
  // them, how many lines begin in it, and its values to choose.
  void noteStretch(const LinePiece& stretch);
  // Reports to the observer the line lines_, ignored, whose first piece is
  // |firstPiece|, and what its cheat loses with it.
  void reportIgnored(std::string_view firstPiece);
  // The open cheat has ended with no code line.
  void reportCheatWithoutCode();
  // Reports line lines_, a code line, once, if |text| of it holds a value
  // to choose.
  void checkValue(std::string_view text);
  // A line that plays |role| begins: a code line gives the open cheat its
  // code, and a title, a description or an end line ends the cheat before
  // it.  A description opens a cheat on line lines_.
  void cheatLineBegins(LineRole role);
  // Moves on to a line of |kind| and gives the fixed text that it opens
  // with, to be written before anything of the line.
  const DosText<kChunkSize>& startLine(LineKind kind);
  void writeQuoted(const LinePiece& piece, std::size_t from);
  // Reports the lines of a stretch of whole lines in file form, from |p| to
  // |end|: each of their line ends is CR LF.
  void reportStretch(const char* p, const char* end, bool beginsLine);
  // Reports |text|, the rest of a line after its first byte or a piece that
  // goes on with it, as |rest| says: copied, or quoted.
  void reportRest(std::string_view text, LineRest rest);

  TextLineWriter* writer_;
  LineObserver* observer_;
  // The kernel that counts an observer's lines (linesEndedBy).
  ScanKernel kernel_;
  ConverterState state_ = ConverterState::AwaitingTitle;
  LineRest rest_ = LineRest::Drop;
  // Lines begun, for the observer's line numbers: the piece path counts
  // them as they come; the fast path, with an observer only, where it
  // reports a line and where it leaves the window.
  std::uint64_t lines_ = 0;
  // The open cheat that no code line has followed yet, for an observer's
  // report or for mayReport_: its one place, which both paths keep.
  converter_steps::OpenCheat cheat_;
  // With an observer: a cheat is open, whose lines meant as codes it loses
  // when they are ignored; and the line that began last is a code line
  // not yet reported for a value to choose.
  bool inCheat_ = false;
  bool codeLineOpen_ = false;
  bool mayReport_ = false;
};

inline void CodeListConverter::convertLine(const LinePiece& piece) {
  // Code lines are most of a code list: in stretches, or alone, they take
  // the shortest path.
  if (piece.isLineStretch()) {
    writer_->writePiece(piece);
    rest_ = LineRest::Copy;
    if (state_ != ConverterState::CodesWritten || observer_ != nullptr ||
        cheat_.codeless()) {
      noteStretch(piece);
    }
    return;
  }
  if (piece.beginsLine() && piece.length() > 0) {
    const char first = piece.data()[0];
    if (beginsWholeLine(first)) {
      ++lines_;
      state_ = kTransitions.at(firstByteKind(first), state_).next;
      if (beginsCodeLine(first)) cheat_.at = converter_steps::kNoCheat;
      rest_ = LineRest::Copy;
      writer_->writePiece(piece);
      if (observer_ != nullptr) {
        codeLineOpen_ = beginsCodeLine(first);
        checkValue(piece.text());
      }
      return;
    }
  }
  convertOtherPiece(piece);
}

inline const DosText<kChunkSize>& CodeListConverter::startLine(LineKind kind) {
  const converter_steps::Step& step = converter_steps::kSteps.at(kind, state_);
  rest_ = step.rest;
  state_ = step.next;
  return step.opens;
}

enum class ConvertStatus { Ok, ReadError, WriteError };

// What a conversion without an observer saw of what one would have been
// reported: nothing, or maybe something, which another conversion of the
// same input with an observer finds (run/run.h).  Never None for a list
// that an observer is reported a line of; sometimes Maybe for none.
enum class Reports { None, Maybe };

// Converts the whole input along |path|: FileHeader first, then every
// piece the reader delivers, reporting to |observer|, if there is one, the
// lines left out and the cheats with no code line; it takes the same path
// with such an observer as without.  An observer that wants roles is
// reported them too, on the piece path, which it then takes whatever
// |path| says.  Without an observer, sets |*reports|, if given, to what
// one would have been reported.  Stops at the first read or write failure.
// Closes nothing.
ConvertStatus convertAll(TextLineReader* reader, TextLineWriter* writer,
                         LineObserver* observer = nullptr,
                         ConvertPath path = ConvertPath::Fast,
                         Reports* reports = nullptr);

}  // namespace merivane

#endif  // MERIVANE_CONVERT_CODE_LIST_CONVERTER_H_
