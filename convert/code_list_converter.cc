#include "convert/code_list_converter.h"

#include <algorithm>
#include <cstring>

namespace merivane {

namespace {

// What a line of each kind does in each state, as the grammar's
// transitions say, with the text it opens with in the form it takes in the
// file.  Each text is a whole block long, so that it is copied as one.
using FixedText = DosText<kBlockSize>;
struct Step {
  FixedText opens;
  LineRest rest = LineRest::Drop;
  ConverterState next = ConverterState::AwaitingTitle;
};

// A line's opening text in the form it takes in the file: each LF as CR
// LF.
constexpr std::size_t dosLength(std::string_view text) {
  std::size_t length = text.size();
  for (char c : text) length += c == kLF;
  return length;
}
constexpr bool openingsFitFixedText() {
  for (const auto& row : kTransitions.of) {
    for (const Transition& t : row) {
      if (dosLength(t.opens) + dosLength(t.opensToo) > kBlockSize) {
        return false;
      }
    }
  }
  return true;
}
static_assert(openingsFitFixedText(),
              "a line opens with more than a block (kBlockSize bytes, each "
              "LF counted as CR LF), which is all a FixedText holds and "
              "TextLineWriter::put copies: shorten that text, "
              "or make FixedText longer and have put copy it whole");

struct Steps {
  Step of[kLineKinds][kStates];
  constexpr Steps() {
    for (int k = 0; k < kLineKinds; ++k) {
      for (int s = 0; s < kStates; ++s) {
        const Transition& t = kTransitions.of[k][s];
        of[k][s] = {FixedText(t.opens, t.opensToo), t.rest, t.next};
      }
    }
  }
  constexpr const Step& at(LineKind kind, ConverterState state) const {
    return of[static_cast<int>(kind)][static_cast<int>(state)];
  }
};
constexpr Steps kSteps;
constexpr FixedText kLineEnd(std::string_view(&kLF, 1));

// The longest a line opens with.
constexpr std::size_t longestOpening() {
  std::size_t longest = 0;
  for (const auto& row : kSteps.of) {
    for (const Step& step : row) {
      longest = std::max(longest, step.opens.bytes().size());
    }
  }
  return longest;
}
constexpr std::size_t kLongestFixedText = longestOpening();

// The row of the grammar that quoted lines read, which the way of quoted
// lines takes by the state alone: what a quoted line opens with and the
// state it leaves.
struct QuotedStart {
  const FixedText* text;
  ConverterState next;
};
struct QuotedRow {
  QuotedStart in[kStates] = {};
  constexpr QuotedRow() {
    for (int s = 0; s < kStates; ++s) {
      const Step& step =
          kSteps.at(LineKind::QuotedLine, static_cast<ConverterState>(s));
      in[s] = {&step.opens, step.next};
    }
  }
};
constexpr QuotedRow kQuotedStarts;

// Whether one of the lines in the |length| bytes at |p| is a code line.
// They begin at a line start, and they are lines in file form, each
// beginning with a byte that is copied whole.
bool holdsCodeLine(const char* p, std::size_t length) {
  const char* end = p + length;
  for (;;) {
    if (beginsCodeLine(*p)) return true;
    const void* lf = std::memchr(p, kLF, end - p);
    if (lf == nullptr) return false;
    p = static_cast<const char*>(lf) + 1;
    if (p == end) return false;
  }
}

// The state behind |length| bytes at |p|, a run of lines copied whole that
// begins at a line start: a code line among them writes codes.
inline ConverterState afterRun(ConverterState state, const char* p,
                               std::size_t length) {
  return state != ConverterState::CodesWritten && length > 0 &&
                 holdsCodeLine(p, length)
             ? ConverterState::CodesWritten
             : state;
}

// How many lines end in bytes |from| to |to| of a window: every LF ends
// one, whatever CR comes before it.
std::uint64_t linesEnded(const char* bytes, std::size_t from, std::size_t to) {
  return static_cast<std::uint64_t>(std::count(bytes + from, bytes + to, kLF));
}

}  // namespace

void CodeListConverter::noteRun(const LinePiece& run) {
  const char* p = run.data();
  const char* end = p + run.length();
  // A run that goes on with a line began it in an earlier piece, which
  // told what it was; only the lines that begin in the run are new.
  if (!run.beginsLine()) {
    const void* lf = std::memchr(p, kLF, end - p);
    if (lf == nullptr) return;
    p = static_cast<const char*>(lf) + 1;
    if (p == end) return;
  }
  state_ = afterRun(state_, p, end - p);
  // Every LF but a last one begins a line within the run.
  if (observer_ != nullptr) lines_ += 1 + std::count(p, end - 1, kLF);
}

inline const FixedText& CodeListConverter::startLine(LineKind kind) {
  const Step& step = kSteps.at(kind, state_);
  rest_ = step.rest;
  state_ = step.next;
  return step.opens;
}

namespace {

// Whether what a line opens with, |length| bytes and a CR LF fit in |span|
// at once.
bool fits(const BufferSpan& span, std::size_t length) {
  return length + kLongestFixedText + 2 <=
         static_cast<std::size_t>(span.end - span.next);
}

// Where a walk through a reader's window stands: at |at|, with |events|
// at the first event at or after it, which is at |next|.
struct WindowWalk {
  std::size_t at;
  std::size_t next;
  WindowView::Events events;
};

// Quoted lines and the runs of codes behind them are most of a code list.
// From a quoted line at the walk's position, they take this way as long as
// a quoted line fits in a block, with one look at it for its line end and
// closing quote, and its run ends at the start of a line or with an LF
// alone.  Returns the state they leave; the walk stops at the first line
// or run that does not take this way.
ConverterState walkQuotedLines(const WindowView& view, WindowWalk* walk,
                               BufferSpan* out, ConverterState state) {
  const char* const bytes = view.bytes();
  std::size_t at = walk->at;
  std::size_t next = walk->next;
  WindowView::Events events = walk->events;
  BufferSpan span = *out;
  // A quoted line is at |at|, and the events are at it.
  while (fits(span, 2 * kBlockSize)) {
    WindowView::Events ahead = events;
    ahead.next();
    const std::size_t after = ahead.position();
    // Most quoted lines fit in one block behind the opening quote, and
    // nearly all in two.
    const WindowView::Block block(view, at + 1);
    const WindowView::Block more(view, at + 1 + kBlockSize);
    std::uint64_t lfs = block.matches(kLF);
    std::uint64_t quotes = block.matches(kQuotedTextEnds);
    const bool twoBlocks = lfs == 0;
    if (twoBlocks) {
      lfs = std::uint64_t{more.matches(kLF)} << kBlockSize;
      if (lfs == 0) break;
      quotes |= std::uint64_t{more.matches(kQuotedTextEnds)} << kBlockSize;
    }
    const std::size_t lineEnd = at + 1 + lowestBit(lfs);
    if (lineEnd > after) break;
    const std::size_t textEnd = lineEnd - (bytes[lineEnd - 1] == kCR);
    const std::uint64_t stops = quotes | std::uint64_t{1} << (textEnd - at - 1);
    const QuotedStart& start = kQuotedStarts.in[static_cast<int>(state)];
    state = start.next;
    TextLineWriter::put(&span, *start.text);
    if (twoBlocks) more.copyTo(span.next + kBlockSize);
    TextLineWriter::put(&span, block, lowestBit(stops));
    if (lineEnd == after) ahead.next();
    events = ahead;
    at = lineEnd + 1;
    next = events.position();
    if (at < next) {
      // The run of lines copied whole behind it: a code list's codes.
      if (bytes[next - 1] == kLF) {
        // It ends at the start of a line, as in a file of CR LF lines.
        if (!fits(span, next - at)) break;
        state = afterRun(state, bytes + at, next - at);
        TextLineWriter::put(&span, view, at, next, LineEnd::None);
        at = next;
      } else {
        // Lines that end in an LF alone, as in a file with no CRs: each
        // gains its CR, up to the first event that is no such LF.
        const std::size_t first = at;
        while (bytes[next] == kLF && bytes[next - 1] != kLF &&
               fits(span, next - at)) {
          TextLineWriter::putLine(&span, view, at, next);
          at = next + 1;
          events.next();
          next = events.position();
        }
        // CR LF lines may follow, up to the start of a line.
        if (at < next && bytes[next - 1] == kLF && fits(span, next - at)) {
          TextLineWriter::put(&span, view, at, next, LineEnd::None);
          at = next;
        }
        state = afterRun(state, bytes + first, at - first);
        if (at < next) break;
      }
    }
    if (bytes[at] != kQuote) break;
  }
  walk->at = at;
  walk->next = next;
  walk->events = events;
  *out = span;
  return state;
}

}  // namespace

void CodeListConverter::convertWindow(TextLineReader* reader) {
  WindowView view;
  if (!reader->viewWindow(&view)) return;
  const char* bytes = view.bytes();
  const std::size_t end = view.end();
  std::size_t at = view.position();
  // The lines in front of this line start are counted in lines_, for an
  // observer; the walk counts no line as it goes.
  std::size_t counted = at;
  // Lines go straight into the writer's buffer; what does not fit there
  // goes through the writer's ordinary way, which makes room.
  BufferSpan span = writer_->openSpan();
  // The places that need a decision, and the first at or after |at|.
  WindowView::Events events(view, at);
  std::size_t next = events.position();
  while (at < end) {
    if (bytes[at] == kQuote && at == next) {
      WindowWalk walk{at, next, events};
      state_ = walkQuotedLines(view, &walk, &span, state_);
      at = walk.at;
      next = walk.next;
      events = walk.events;
      if (at >= end) break;
    }
    if (at < next) {
      // Lines copied whole, up to the next place that needs a decision.
      state_ = afterRun(state_, bytes + at, next - at);
      // A run ends at the start of a line, or with the LF, without CR, of
      // its last line (behind the window's end is a NUL), or inside it.
      const bool lineStart = bytes[next - 1] == kLF;
      const bool bareLf = !lineStart && bytes[next] == kLF;
      if (fits(span, next - at)) {
        TextLineWriter::put(&span, view, at, next, lineEndIf(bareLf));
      } else {
        writer_->closeSpan(span);
        writer_->writeSpan(view, at, next, lineEndIf(bareLf));
        span = writer_->openSpan();
      }
      if (lineStart) {
        at = next;
      } else if (bareLf) {
        at = next + 1;
        events.next();
        next = events.position();
      } else {
        // It stopped at a CR or at the window's end.
        writer_->closeSpan(span);
        rest_ = LineRest::Copy;
        // The line it stopped in has begun.
        if (observer_ != nullptr) {
          lines_ += linesEnded(bytes, counted, next) + 1;
        }
        reader->resumeAt(next, false, true);
        return;
      }
      continue;
    }
    // A line to decide, if it lies whole in the window and only a CR in
    // front of its LF is dropped: its LF comes before the next place that
    // needs a decision, or is that place, as an LF without CR.
    if (bytes[at] == kCR) break;
    events.next();
    const std::size_t after = events.position();
    const std::size_t limit = after < end ? after + 1 : end;
    const std::size_t lineEnd = view.find(ByteList<kLF>(), at, limit);
    if (lineEnd == limit) break;
    const std::size_t textEnd =
        lineEnd > at && bytes[lineEnd - 1] == kCR ? lineEnd - 1 : lineEnd;
    const LineKind kind =
        kindOfLine(std::string_view(bytes + at, textEnd - at));
    if (kind == LineKind::OtherLine && observer_ != nullptr) {
      lines_ += linesEnded(bytes, counted, at) + 1;
      counted = lineEnd + 1;
      // Told as the piece path tells it: by its first piece.
      tellIgnored(std::string_view(
          bytes + at, std::min<std::size_t>(textEnd - at, kMaxPieceLength)));
    }
    const FixedText& fixed = startLine(kind);
    std::size_t from = at + 1, to = at + 1;
    if (kind == LineKind::QuotedLine) {
      // The text runs to the closing quote or to the line end, and either
      // becomes the line end.
      to = view.find(kQuotedTextEnds, from, textEnd);
    }
    if (fits(span, to - from)) {
      TextLineWriter::put(&span, fixed);
      if (kind == LineKind::QuotedLine) {
        TextLineWriter::put(&span, view, from, to, LineEnd::CrLf);
      }
    } else {
      writer_->closeSpan(span);
      writer_->writeBytes(fixed.bytes());
      if (kind == LineKind::QuotedLine)
        writer_->writeSpan(view, from, to, LineEnd::CrLf);
      span = writer_->openSpan();
    }
    at = lineEnd + 1;
    if (lineEnd == after) events.next();
    next = events.position();
  }
  writer_->closeSpan(span);
  if (observer_ != nullptr) lines_ += linesEnded(bytes, counted, at);
  reader->resumeAt(at, true, false);
}

// An ignored line is told by tellIgnored, on every way, and a told role is
// never Ignored.
static_assert(
    kTransitions.at(LineKind::OtherLine, ConverterState::AwaitingTitle).role ==
            LineRole::Ignored &&
        kTransitions.at(LineKind::OtherLine, ConverterState::CodesWritten)
                .role == LineRole::Ignored,
    "an ignored line plays no other role");

void CodeListConverter::tellRoles(const LinePiece& piece) {
  if (piece.isLineRun()) {
    tellRun(piece.data(), piece.data() + piece.length(), piece.beginsLine());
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
    // A quoted text begins behind the opening quote.
    if (rest == LineRest::Quoted) text.remove_prefix(1);
  }
  tellRest(text, rest);
}

void CodeListConverter::tellRest(std::string_view text, LineRest rest) {
  if (rest == LineRest::Quoted) {
    text = text.substr(0, findFirstOf(text.data(), text.data() + text.size(),
                                      kQuotedTextEnds) -
                              text.data());
  } else if (rest == LineRest::Drop) {
    return;
  }
  if (!text.empty()) observer_->lineText(text);
}

void CodeListConverter::tellRun(const char* p, const char* end,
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

void CodeListConverter::tellIgnored(std::string_view firstPiece) {
  const IgnoredBecause why = whyIgnored(firstPiece);
  if (why == IgnoredBecause::Blank) return;
  observer_->ignoredLine(lines_, firstPiece, why);
}

// Every piece but the first of a code line, and but a run.
void CodeListConverter::convertOtherPiece(const LinePiece& piece) {
  std::size_t from = 0;
  if (piece.beginsLine()) {
    ++lines_;
    LineKind kind = kindOfLine(piece.text());
    writer_->writeBytes(startLine(kind).bytes());
    if (kind == LineKind::QuotedLine) from = 1;  // the opening quote
    if (kind == LineKind::OtherLine && observer_ != nullptr) {
      tellIgnored(piece.text());
    }
  }
  switch (rest_) {
    case LineRest::Copy:
      writer_->writePiece(piece);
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

ConvertStatus convertAll(TextLineReader* reader, TextLineWriter* writer,
                         LineObserver* observer, ConvertPath path) {
  const bool roles = observer != nullptr && observer->wantsRoles();
  const bool window = path == ConvertPath::Fast && !roles;
  reader->copyWholeLinesStartingWith(wholeLineStarts());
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
    if (roles) converter.tellRoles(piece);
    converter.convertLine(piece);
    if (writer->failed()) return ConvertStatus::WriteError;
  }
  return writer->failed() ? ConvertStatus::WriteError : ConvertStatus::Ok;
}

}  // namespace merivane
