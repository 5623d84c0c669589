// The converter's fast path: it walks the reader's window itself, writing
// straight into the writer's buffer, and keeps of the lines only what its
// Lines keep (window_lines.h).

#include <algorithm>

#include "convert/code_list_converter.h"
#include "convert/window_lines.h"

namespace merivane {

using converter_steps::afterStretch;
using converter_steps::FixedText;
using converter_steps::kLongestFixedText;
using converter_steps::kQuotedStarts;
using converter_steps::QuotedStart;
using converter_steps::stretchHoldsCodeLine;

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

// Puts the quoted line at |*at| into |span|, opened as |start| says, when
// it fits in two chunks after its opening quote and ends before the next
// event but one, and moves the walk to the line after it; false, with
// nothing put, for any other.  One look at the chunks finds its line end
// and its closing quote.
[[gnu::always_inline]] inline bool putQuotedLine(
    const WindowView& view, const QuotedStart& start, std::size_t* at,
    std::size_t* next, WindowView::Events* events, BufferSpan* span) {
  const char* const bytes = view.bytes();
  WindowView::Events ahead = *events;
  ahead.next();
  const std::size_t after = ahead.position();
  const WindowView::Chunk chunk(view, *at + 1);
  const WindowView::Chunk more(view, *at + 1 + kChunkSize);
  std::uint64_t lfs = chunk.matches(kLF);
  std::uint64_t quotes = chunk.matches(kQuotedTextEnds);
  const bool twoChunks = lfs == 0;
  if (twoChunks) {
    lfs = std::uint64_t{more.matches(kLF)} << kChunkSize;
    if (lfs == 0) return false;
    quotes |= std::uint64_t{more.matches(kQuotedTextEnds)} << kChunkSize;
  }
  const std::size_t lineEnd = *at + 1 + lowestBit(lfs);
  if (lineEnd > after) return false;
  const std::size_t textEnd = lineEnd - (bytes[lineEnd - 1] == kCR);
  const std::uint64_t stops = quotes | std::uint64_t{1} << (textEnd - *at - 1);
  TextLineWriter::put(span, *start.text);
  if (twoChunks) more.copyTo(span->next + kChunkSize);
  TextLineWriter::put(span, chunk, lowestBit(stops));
  if (lineEnd == after) ahead.next();
  *events = ahead;
  *at = lineEnd + 1;
  *next = events->position();
  return true;
}

// The start of a quoted line after the quoted line |start| and the
// |length| bytes at |p|, lines copied whole after it, which |lines| hears
// of.  Their first byte nearly always shows a code line, which settles both
// the state and the open cheat.
template <typename Lines>
[[gnu::always_inline]] inline const QuotedStart* afterQuotedLine(
    const QuotedStart& start, const char* p, std::size_t length, Lines* lines) {
  if (converter_steps::copiedLineIsCode(*p)) {
    lines->codesFollow(p, length);
    return &kQuotedStarts.in[static_cast<int>(ConverterState::CodesWritten)];
  }
  lines->stretchFollows(start, p, length);
  return &kQuotedStarts
              .in[static_cast<int>(afterStretch(start.next, p, length))];
}

// Lines that end in an LF alone, as in a file with no CRs, from |*at|: each
// gains its CR, up to the first event that is no such LF; then CR LF lines
// up to the start of a line.
[[gnu::always_inline]] inline void putBareLfLines(const WindowView& view,
                                                  std::size_t* atInOut,
                                                  std::size_t* nextInOut,
                                                  WindowView::Events* events,
                                                  BufferSpan* span) {
  const char* const bytes = view.bytes();
  std::size_t at = *atInOut;
  std::size_t next = *nextInOut;
  while (bytes[next] == kLF && bytes[next - 1] != kLF &&
         fits(*span, next - at)) {
    TextLineWriter::putLine(span, view, at, next);
    at = next + 1;
    events->next();
    next = events->position();
  }
  if (at < next && bytes[next - 1] == kLF && fits(*span, next - at)) {
    TextLineWriter::put(span, view, at, next, LineEnd::None);
    at = next;
  }
  *atInOut = at;
  *nextInOut = next;
}

// Quoted lines and the stretches of codes after them are most of a code
// list.  From a quoted line at the walk's position, they take this path as
// long as each quoted line fits in two chunks after its opening quote and
// ends before the next event but one, and its stretch ends at the start of
// a line or with an LF alone.  Returns the state they leave, and keeps
// |lines| of them; the walk stops at the first line or stretch that does
// not take this path.
template <typename Lines>
[[gnu::always_inline]] inline ConverterState walkQuotedLines(
    const WindowView& view, WindowWalk* walk, BufferSpan* out,
    ConverterState state, Lines* lines) {
  const char* const bytes = view.bytes();
  std::size_t at = walk->at;
  std::size_t next = walk->next;
  WindowView::Events events = walk->events;
  BufferSpan span = *out;
  lines->quotedWalkBegins();
  const QuotedStart* start = &kQuotedStarts.in[static_cast<int>(state)];
  // A quoted line is at |at|, and the events are at it.
  while (fits(span, 2 * kChunkSize)) {
    const QuotedStart& quoted = *start;
    const std::size_t line = at;
    if (!putQuotedLine(view, quoted, &at, &next, &events, &span)) break;
    lines->quotedLine(line, quoted);
    start = quoted.nextStart;
    if (at == next) {
      lines->nothingFollows(quoted, at, view.end());
    } else if (bytes[next - 1] == kLF) {
      // The stretch after it ends at the start of a line, as in a file of
      // CR LF lines.
      if (!fits(span, next - at)) {
        lines->leavesBeforeStretch(quoted);
        break;
      }
      start = afterQuotedLine(quoted, bytes + at, next - at, lines);
      TextLineWriter::put(&span, view, at, next, LineEnd::None);
      at = next;
    } else {
      const std::size_t first = at;
      putBareLfLines(view, &at, &next, &events, &span);
      // It stops inside the stretch, or before it, where the usual list's
      // stretch ends at a quoted line: only then is there more to look at.
      const bool stopped = at < next;
      if (stopped && at == first) {
        lines->leavesBeforeStretch(quoted);
        break;
      }
      start = afterQuotedLine(quoted, bytes + first, at - first, lines);
      if (stopped) break;
    }
    if (bytes[at] != kQuote) break;
  }
  walk->at = at;
  walk->next = next;
  walk->events = events;
  *out = span;
  return static_cast<ConverterState>(start - kQuotedStarts.in);
}

}  // namespace

template <typename Lines>
[[gnu::always_inline]] inline void CodeListConverter::putDecidedLine(
    const WindowView& view, std::size_t at, std::size_t lineEnd,
    BufferSpan* span, Lines* lines) {
  const char* bytes = view.bytes();
  const std::size_t textEnd =
      lineEnd > at && bytes[lineEnd - 1] == kCR ? lineEnd - 1 : lineEnd;
  const LineKind kind = kindOfLine(std::string_view(bytes + at, textEnd - at));
  if (kind == LineKind::OtherLine) {
    // Reported as the piece path reports it: by its first piece.
    lines->ignored(
        at, lineEnd + 1,
        std::string_view(bytes + at,
                         std::min<std::size_t>(textEnd - at, kMaxPieceLength)));
  } else {
    lines->lineBegins(at, kTransitions.at(kind, state_).role);
  }
  const FixedText& fixed = startLine(kind);
  std::size_t from = at + 1, to = at + 1;
  if (kind == LineKind::QuotedLine) {
    // The text runs to the closing quote or to the line end, and either
    // becomes the line end.
    to = view.find(kQuotedTextEnds, from, textEnd);
  }
  if (fits(*span, to - from)) {
    TextLineWriter::put(span, fixed);
    if (kind == LineKind::QuotedLine) {
      TextLineWriter::put(span, view, from, to, LineEnd::CrLf);
    }
  } else {
    writer_->closeSpan(*span);
    writer_->writeBytes(fixed.bytes());
    if (kind == LineKind::QuotedLine) {
      writer_->writeSpan(view, from, to, LineEnd::CrLf);
    }
    *span = writer_->openSpan();
  }
}

template <typename Lines>
[[gnu::always_inline]] inline void CodeListConverter::walkWindow(
    TextLineReader* reader, const WindowView& view, Lines* lines) {
  const char* bytes = view.bytes();
  const std::size_t end = view.end();
  // Lines go straight into the writer's buffer; what does not fit there
  // goes through the writer's ordinary path, which makes room.
  BufferSpan span = writer_->openSpan();
  std::size_t at = view.position();
  // The places that need a decision, and the first at or after |at|.
  WindowView::Events events(view, at);
  std::size_t next = events.position();
  while (at < end) {
    if (bytes[at] == kQuote && at == next) {
      WindowWalk walk{at, next, events};
      state_ = walkQuotedLines(view, &walk, &span, state_, lines);
      at = walk.at;
      next = walk.next;
      events = walk.events;
      if (at >= end) break;
    }
    if (at < next) {
      if (putStretch(view, &at, &next, &events, &span, lines)) continue;
      // It stopped at a CR or at the window's end, inside a line that has
      // begun.
      writer_->closeSpan(span);
      rest_ = LineRest::Copy;
      lines->leave(next, ResumePoint::InCopiedLine);
      reader->resumeAt(next, ResumePoint::InCopiedLine);
      return;
    }
    // A line to decide, if it lies whole in the window and only a CR
    // before its LF is dropped: its LF comes before the next place that
    // needs a decision, or is that place, as an LF without CR.
    if (bytes[at] == kCR) break;
    events.next();
    const std::size_t after = events.position();
    const std::size_t limit = after < end ? after + 1 : end;
    const std::size_t lineEnd = view.find(ByteList<kLF>(), at, limit);
    if (lineEnd == limit) break;
    putDecidedLine(view, at, lineEnd, &span, lines);
    at = lineEnd + 1;
    if (lineEnd == after) events.next();
    next = events.position();
  }
  writer_->closeSpan(span);
  lines->leave(at, ResumePoint::LineStart);
  reader->resumeAt(at, ResumePoint::LineStart);
}

void CodeListConverter::convertWindow(TextLineReader* reader) {
  WindowView view;
  if (!reader->viewWindow(&view)) return;
#ifndef MERIVANE_ONE_FAST_PATH
  if (observer_ == nullptr) {
    FlagLines lines(this);
    walkWindow(reader, view, &lines);
    return;
  }
#endif
  // A build that is short of room for code (MERIVANE.COM, which has an
  // observer all the same) keeps one walk, which counts for no one without
  // an observer; its conversions without one report Reports::Maybe.
  CountedLines lines(this, view.bytes(), view.position());
  walkWindow(reader, view, &lines);
}

// Puts the lines copied whole from |*at| up to |*next|, the next place
// that needs a decision, into |span|, or writes them through the writer
// where they do not fit.  Where they end at the start of a line, or with
// the LF, without CR, of their last line (after the window's end is a
// NUL), moves the walk after them and gives true; false where they stop
// inside a line.
template <typename Lines>
[[gnu::always_inline]] inline bool CodeListConverter::putStretch(
    const WindowView& view, std::size_t* at, std::size_t* next,
    WindowView::Events* events, BufferSpan* span, Lines* lines) {
  const char* bytes = view.bytes();
  const std::size_t from = *at, to = *next;
  state_ = afterStretch(state_, bytes + from, to - from);
  lines->stretch(bytes + from, to - from);
  const bool lineStart = bytes[to - 1] == kLF;
  const bool bareLf = !lineStart && bytes[to] == kLF;
  if (fits(*span, to - from)) {
    TextLineWriter::put(span, view, from, to, lineEndIf(bareLf));
  } else {
    writer_->closeSpan(*span);
    writer_->writeSpan(view, from, to, lineEndIf(bareLf));
    *span = writer_->openSpan();
  }
  if (lineStart) {
    *at = to;
  } else if (bareLf) {
    *at = to + 1;
    events->next();
    *next = events->position();
  }
  return lineStart || bareLf;
}

// The line from |at| to its LF at |lineEnd|, which is decided where it
// lies: reported to |lines|, and its fixed text and quoted text put into
// |span|, or written through the writer where they do not fit.
}  // namespace merivane
