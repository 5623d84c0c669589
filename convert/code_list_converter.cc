// The converter's piece path, one piece at a time as the reader hands them
// out, with the reports of each line's role for an observer that wants
// them; and the whole conversion, along either path (convertAll).

#include "convert/code_list_converter.h"

#include <cstring>

namespace merivane {

using converter_steps::afterStretch;
using converter_steps::endsCheat;
using converter_steps::findValuesToChoose;
using converter_steps::kLineEnd;
using converter_steps::kNoCheat;
using converter_steps::kOnCheatLine;
using converter_steps::stretchHoldsCodeLine;

void CodeListConverter::noteStretch(const LinePiece& stretch) {
  const char* p = stretch.data();
  const char* end = p + stretch.length();
  // A stretch that goes on with a line began it in an earlier piece, which
  // showed what it was; only the lines that begin in the stretch are new.
  if (!stretch.beginsLine()) {
    const void* lf = std::memchr(p, kLF, end - p);
    const char* lineEnd = lf == nullptr ? end : static_cast<const char*>(lf);
    if (observer_ != nullptr) checkValue(std::string_view(p, lineEnd - p));
    if (lf == nullptr) return;
    p = lineEnd + 1;
    if (p == end) return;
  }
  state_ = afterStretch(state_, p, end - p);
  if (cheat_.codeless() && stretchHoldsCodeLine(p, end - p))
    cheat_.at = kNoCheat;
  if (observer_ == nullptr) return;
  const std::uint64_t before = lines_;
  const char* counted = p;
  findValuesToChoose(p, end, [&](const char* line) {
    lines_ += 1 + linesEndedBy(kernel_, counted, line);
    counted = line + 1;
    observer_->valueToChoose(lines_);
  });
  // Every LF but a last one begins a line within the stretch.
  lines_ = before + 1 + linesEndedBy(kernel_, p, end - 1);
  // The last line may go on in the next piece.
  const char* last = end - 1;
  while (last > p && last[-1] != kLF) --last;
  codeLineOpen_ = beginsCodeLine(*last) && end[-1] != kLF &&
                  !stretch.endsLine() &&
                  std::memchr(last, kValueToChoose, end - last) == nullptr;
}

void CodeListConverter::checkValue(std::string_view text) {
  if (!codeLineOpen_) return;
  if (std::memchr(text.data(), kValueToChoose, text.size()) == nullptr) return;
  observer_->valueToChoose(lines_);
  codeLineOpen_ = false;
}

void CodeListConverter::reportCheatWithoutCode() {
  if (observer_ == nullptr) {
    mayReport_ = true;
  } else {
    observer_->cheatWithoutCode(cheat_.line);
  }
}

void CodeListConverter::cheatLineBegins(LineRole role) {
  if (role == LineRole::Code) cheat_.at = kNoCheat;
  if (!endsCheat(role)) return;
  if (cheat_.codeless()) reportCheatWithoutCode();
  const bool opens = role == LineRole::CheatOpens;
  cheat_.at = opens ? kOnCheatLine : kNoCheat;
  cheat_.line = lines_;
  inCheat_ = opens;
}

void CodeListConverter::finish() {
  if (cheat_.codeless()) reportCheatWithoutCode();
  cheat_.at = kNoCheat;
}

void CodeListConverter::reportIgnored(std::string_view firstPiece) {
  const IgnoredBecause why = whyIgnored(firstPiece);
  if (why == IgnoredBecause::Blank) return;
  if (observer_ == nullptr) {
    mayReport_ = true;
    return;
  }
  observer_->ignoredLine(lines_, firstPiece, why);
  const LostCodeLine lost = lostCodeLine(firstPiece, why);
  if (inCheat_ && lost != LostCodeLine::None) {
    observer_->cheatLosesLine(lines_, lost);
  }
}

// Every piece but the first of a line copied whole, and but a stretch.
void CodeListConverter::convertOtherPiece(const LinePiece& piece) {
  std::size_t from = 0;
  if (piece.beginsLine()) {
    ++lines_;
    codeLineOpen_ = false;
    LineKind kind = kindOfLine(piece.text());
    if (kind == LineKind::OtherLine) {
      reportIgnored(piece.text());
    } else {
      cheatLineBegins(kTransitions.at(kind, state_).role);
    }
    writer_->writeBytes(startLine(kind).bytes());
    if (kind == LineKind::QuotedLine) from = 1;  // the opening quote
  }
  switch (rest_) {
    case LineRest::Copy:
      writer_->writePiece(piece);
      if (observer_ != nullptr) checkValue(piece.text());
      break;
    case LineRest::Quoted:
      writeQuoted(piece, from);
      break;
    case LineRest::Drop:
      break;
  }
}

// The quoted text runs to the next double quote, which becomes the line end;
// the rest of the line is dropped.  Without one the text runs to the line's
// own end.
void CodeListConverter::writeQuoted(const LinePiece& piece, std::size_t from) {
  const char* end = piece.data() + piece.length();
  const char* textEnd = findFirstOf(piece.data() + from, end, kQuotedTextEnds);
  if (textEnd == end) {
    writer_->writePiece(piece, from, piece.length());
    return;
  }
  writer_->writePiece(piece, from, textEnd - piece.data());
  writer_->writeBytes(kLineEnd.bytes());
  rest_ = LineRest::Drop;
}

// An ignored line is reported by reportIgnored, on every path, and a
// reported role is never Ignored.
static_assert(
    kTransitions.at(LineKind::OtherLine, ConverterState::AwaitingTitle).role ==
            LineRole::Ignored &&
        kTransitions.at(LineKind::OtherLine, ConverterState::CodesWritten)
                .role == LineRole::Ignored,
    "an ignored line plays no other role");

void CodeListConverter::reportRoles(const LinePiece& piece) {
  if (piece.isLineStretch()) {
    reportStretch(piece.data(), piece.data() + piece.length(),
                  piece.beginsLine());
    return;
  }
  std::string_view text = piece.text();
  LineRest rest = rest_;
  if (piece.beginsLine()) {
    const LineKind kind = kindOfLine(text);
    const Transition& t = kTransitions.at(kind, state_);
    if (t.role == LineRole::Ignored) return;
    observer_->lineBegins(lines_ + 1, t.role);
    rest = t.rest;
    // A quoted text begins after the opening quote.
    if (rest == LineRest::Quoted) text.remove_prefix(1);
  }
  reportRest(text, rest);
}

void CodeListConverter::reportRest(std::string_view text, LineRest rest) {
  if (rest == LineRest::Quoted) {
    text = text.substr(0, findFirstOf(text.data(), text.data() + text.size(),
                                      kQuotedTextEnds) -
                              text.data());
  } else if (rest == LineRest::Drop) {
    return;
  }
  if (!text.empty()) observer_->lineText(text);
}

void CodeListConverter::reportStretch(const char* p, const char* end,
                                      bool beginsLine) {
  std::uint64_t number = lines_;
  ConverterState state = state_;
  bool atLineStart = beginsLine;
  while (p < end) {
    if (atLineStart) {
      const Transition& t = kTransitions.at(firstByteKind(*p), state);
      state = t.next;
      observer_->lineBegins(++number, t.role);
    }
    const void* lf = std::memchr(p, kLF, end - p);
    const char* lineEnd = lf == nullptr ? end : static_cast<const char*>(lf);
    // In file form every line end is CR LF, and its CR is no text.
    const char* textEnd = lf == nullptr ? end : lineEnd - 1;
    if (textEnd > p) observer_->lineText(std::string_view(p, textEnd - p));
    if (lf == nullptr) return;
    p = lineEnd + 1;
    atLineStart = true;
  }
}

ConvertStatus convertAll(TextLineReader* reader, TextLineWriter* writer,
                         LineObserver* observer, ConvertPath path,
                         Reports* reports) {
  const bool roles = observer != nullptr && observer->wantsRoles();
  const bool window = path == ConvertPath::Fast && !roles;
  reader->copyWholeLinesStartingWith(wholeLineStarts());
  if (observer == nullptr) reader->watchFor(kValueToChoose);
  writer->writeText(FileHeader);
  CodeListConverter converter(writer, observer);
  LinePiece piece;
  for (;;) {
    if (window) {
      converter.convertWindow(reader);
      if (writer->failed()) return ConvertStatus::WriteError;
    }
    ReadStatus status = reader->readLine(&piece);
    if (status == ReadStatus::End) break;
    if (status == ReadStatus::Error) return ConvertStatus::ReadError;
    if (roles) converter.reportRoles(piece);
    converter.convertLine(piece);
    if (writer->failed()) return ConvertStatus::WriteError;
  }
  converter.finish();
  if (reports != nullptr) {
#ifdef MERIVANE_ONE_FAST_PATH
    // Its one walk keeps nothing for mayReport.
    *reports = Reports::Maybe;
#else
    *reports = converter.mayReport() || reader->sawWatched() ? Reports::Maybe
                                                             : Reports::None;
#endif
  }
  return writer->failed() ? ConvertStatus::WriteError : ConvertStatus::Ok;
}

}  // namespace merivane
