#include "convert/code_list_converter.h"

#include <cstring>

namespace merivane {

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kEndMark = ".end";

// The kind of line each first byte makes; '.' may begin an ".end" line.
struct FirstByteKinds {
  LineKind kind[256] = {};
  constexpr FirstByteKinds() {
    for (int c = 0; c < 256; ++c) {
      kind[c] = beginsCodeLine(static_cast<char>(c)) ? LineKind::CodeLine
                                                     : LineKind::OtherLine;
    }
    kind[static_cast<unsigned char>('#')] = LineKind::CommentLine;
    kind[static_cast<unsigned char>(kQuote)] = LineKind::QuotedLine;
    kind[static_cast<unsigned char>('.')] = LineKind::EndLine;
  }
};
constexpr FirstByteKinds kFirstByteKinds;

// The fixed texts as they go into the file, alone and in the pairs that
// follow each other.
constexpr DosText<16> kGameHeader(GameHeaderPrefix);
constexpr DosText<4> kCheatHeader(CheatPrefix);
constexpr DosText<8> kNextCheatHeader(CheatTerminator, CheatPrefix);
constexpr DosText<8> kGameEnd(GameTerminator);
constexpr DosText<16> kCheatAndGameEnd(CheatTerminator, GameTerminator);
constexpr DosText<4> kLineEnd(std::string_view(&kLF, 1));

}  // namespace

LineKind classifyLine(std::string_view firstPiece) {
  if (firstPiece.empty()) return LineKind::OtherLine;
  LineKind kind =
      kFirstByteKinds.kind[static_cast<unsigned char>(firstPiece[0])];
  if (kind == LineKind::EndLine &&
      firstPiece.substr(0, kEndMark.size()) != kEndMark) {
    return LineKind::OtherLine;
  }
  return kind;
}

void CodeListConverter::noteRun(const LinePiece& run) {
  const char* p = run.data();
  const char* last = p + run.length() - 1;
  if (run.beginsLine()) {
    ++lines_;
    if (beginsCodeLine(*p)) {
      state_ = ConverterState::CodesWritten;
      if (observer_ == nullptr) return;
    }
  }
  // Every LF but a last one begins a line within the run.
  while (p < last) {
    const void* lf = std::memchr(p, kLF, last - p);
    if (lf == nullptr) break;
    p = static_cast<const char*>(lf) + 1;
    ++lines_;
    if (beginsCodeLine(*p)) {
      state_ = ConverterState::CodesWritten;
      if (observer_ == nullptr) return;
    }
  }
}

void CodeListConverter::reportIgnored(const LinePiece& piece) {
  std::string_view text = piece.text();
  if (text.find_first_not_of(" \t") == std::string_view::npos) return;
  observer_->ignoredLine(lines_, text);
}

// Every piece but the first of a code line, and but a run.
void CodeListConverter::convertOtherPiece(const LinePiece& piece) {
  std::size_t from = 0;
  if (piece.beginsLine()) {
    ++lines_;
    LineKind kind = classifyLine(piece.text());
    startLine(kind);
    if (kind == LineKind::QuotedLine) from = 1;  // the opening quote
    if (kind == LineKind::OtherLine && observer_ != nullptr) {
      reportIgnored(piece);
    }
  }
  switch (rest_) {
    case LineRest::kCopy:
      writer_->writePiece(piece);
      break;
    case LineRest::kQuoted:
      writeQuoted(piece, from);
      break;
    case LineRest::kDrop:
      break;
  }
}

// Writes what the first piece of a line of |kind| opens, and sets what
// becomes of the rest of the line.
void CodeListConverter::startLine(LineKind kind) {
  switch (kind) {
    case LineKind::CommentLine:
      rest_ = LineRest::kCopy;
      break;
    case LineKind::CodeLine:
      rest_ = LineRest::kCopy;
      state_ = ConverterState::CodesWritten;
      break;
    case LineKind::QuotedLine:
      rest_ = LineRest::kQuoted;
      switch (state_) {
        case ConverterState::AwaitingTitle:
          writer_->writeBytes(kGameHeader.bytes());
          state_ = ConverterState::TitleWritten;
          break;
        case ConverterState::TitleWritten:
          writer_->writeBytes(kCheatHeader.bytes());
          break;
        case ConverterState::CodesWritten:
          // The description closes the cheat before it; the state stays.
          writer_->writeBytes(kNextCheatHeader.bytes());
          break;
      }
      break;
    case LineKind::EndLine:
      rest_ = LineRest::kDrop;
      writer_->writeBytes(state_ == ConverterState::CodesWritten
                              ? kCheatAndGameEnd.bytes()
                              : kGameEnd.bytes());
      state_ = ConverterState::AwaitingTitle;
      break;
    case LineKind::OtherLine:
      rest_ = LineRest::kDrop;
      break;
  }
}

// The quoted text runs to the next double quote, which becomes the line end;
// the rest of the line is dropped.  Without one the text runs to the line's
// own end.
void CodeListConverter::writeQuoted(const LinePiece& piece, std::size_t from) {
  const void* quote =
      std::memchr(piece.data() + from, kQuote, piece.length() - from);
  if (quote == nullptr) {
    writer_->writePiece(piece, from, piece.length());
    return;
  }
  writer_->writePiece(piece, from,
                      static_cast<const char*>(quote) - piece.data());
  writer_->writeBytes(kLineEnd.bytes());
  rest_ = LineRest::kDrop;
}

ConvertStatus convertAll(TextLineReader* reader, TextLineWriter* writer,
                         LineObserver* observer) {
  reader->copyWholeLinesStartingWith(wholeLineStarts());
  writer->writeText(FileHeader);
  CodeListConverter converter(writer, observer);
  LinePiece piece;
  for (;;) {
    ReadStatus status = reader->readLine(&piece);
    if (status == ReadStatus::kEnd) break;
    if (status == ReadStatus::kError) return ConvertStatus::kReadError;
    converter.convertLine(piece);
    if (writer->failed()) return ConvertStatus::kWriteError;
  }
  return writer->failed() ? ConvertStatus::kWriteError : ConvertStatus::kOk;
}

}  // namespace merivane
