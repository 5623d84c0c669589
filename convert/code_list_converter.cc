#include "convert/code_list_converter.h"

#include <cstring>

namespace merivane {

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kEndMark = ".end";

}  // namespace

LineKind classifyLine(std::string_view firstPiece) {
  if (firstPiece.empty()) return LineKind::OtherLine;
  char c = firstPiece[0];
  if (c == '#') return LineKind::CommentLine;
  if (c == kQuote) return LineKind::QuotedLine;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) {
    return LineKind::CodeLine;
  }
  if (firstPiece.substr(0, kEndMark.size()) == kEndMark) {
    return LineKind::EndLine;
  }
  return LineKind::OtherLine;
}

void CodeListConverter::convertLine(const LinePiece& piece) {
  std::string_view text = piece.text();
  if (piece.beginsLine) {
    startLine(text);
    if (rest_ == LineRest::kQuoted) text.remove_prefix(1);  // opening quote
  }
  switch (rest_) {
    case LineRest::kCopy:
      writer_->writeText(text);
      break;
    case LineRest::kQuoted:
      writeQuoted(text);
      break;
    case LineRest::kDrop:
      break;
  }
}

// Writes what a line's first piece opens and sets what becomes of the line.
void CodeListConverter::startLine(std::string_view piece) {
  switch (classifyLine(piece)) {
    case LineKind::CommentLine:
      rest_ = LineRest::kCopy;
      break;
    case LineKind::CodeLine:
      rest_ = LineRest::kCopy;
      state_ = ConverterState::CodesWritten;
      break;
    case LineKind::QuotedLine:
      rest_ = LineRest::kQuoted;
      if (state_ == ConverterState::AwaitingTitle) {
        writer_->writeText(GameHeaderPrefix);
        state_ = ConverterState::TitleWritten;
      } else {
        // A description closes the cheat before it, if codes were written;
        // the state stays as it is.
        if (state_ == ConverterState::CodesWritten) {
          writer_->writeText(CheatTerminator);
        }
        writer_->writeText(CheatPrefix);
      }
      break;
    case LineKind::EndLine:
      rest_ = LineRest::kDrop;
      if (state_ == ConverterState::CodesWritten) {
        writer_->writeText(CheatTerminator);
      }
      writer_->writeText(GameTerminator);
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
void CodeListConverter::writeQuoted(std::string_view text) {
  const void* quote = std::memchr(text.data(), kQuote, text.size());
  if (quote == nullptr) {
    writer_->writeText(text);
    return;
  }
  std::size_t length = static_cast<const char*>(quote) - text.data();
  writer_->writeText(text.substr(0, length));
  writer_->writeText(std::string_view(&kLF, 1));
  rest_ = LineRest::kDrop;
}

ConvertStatus convertAll(TextLineReader* reader, TextLineWriter* writer) {
  writer->writeText(FileHeader);
  CodeListConverter converter(writer);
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
