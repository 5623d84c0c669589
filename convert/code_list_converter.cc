#include "convert/code_list_converter.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(MERIVANE_SCAN_AVX2)
#include <immintrin.h>
#endif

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

constexpr bool openingsFitFixedText() {
  for (const auto& row : kTransitions.of) {
    for (const Transition& t : row) {
      if (dosTextLength(t.opens) + dosTextLength(t.opensThen) > kBlockSize) {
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
        of[k][s] = {FixedText(t.opens, t.opensThen), t.rest, t.next};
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

// The row of the grammar that quoted lines read, which the fast path takes
// by the state alone: what a quoted line opens with, the state it leaves
// and the role it plays.
struct QuotedStart {
  const FixedText* text;
  ConverterState next;
  // What the open cheat's place becomes, or'd with the line's own place: 0
  // for a description, which opens a cheat there; all ones for a title,
  // which leaves no cheat open (kNoCheat).
  std::size_t cheatMask;
};
struct QuotedRow {
  QuotedStart in[kStates] = {};
  constexpr QuotedRow() {
    for (int s = 0; s < kStates; ++s) {
      const Step& step =
          kSteps.at(LineKind::QuotedLine, static_cast<ConverterState>(s));
      in[s] = {
          &step.opens, step.next,
          kTransitions.at(LineKind::QuotedLine, static_cast<ConverterState>(s))
                      .role == LineRole::CheatOpens
              ? std::size_t{0}
              : ~std::size_t{0}};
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

// How many lines end in the bytes from |p| to |end|: every LF ends one,
// whatever CR comes before it.  Counted 64 bytes at a time where the
// processor can, into a byte for each of 16 places, which 63 looks at most
// fill: an observer's line numbers cost a list little more than one look
// at each of its bytes.
std::uint64_t linesEnded(const char* p, const char* end) {
  std::uint64_t lines = 0;
#if defined(__SSE2__) || defined(_M_X64)
  const __m128i lf = _mm_set1_epi8(kLF);
  const __m128i zero = _mm_setzero_si128();
  while (end - p >= 64) {
    const char* const stop =
        p +
        64 * std::min<std::size_t>(static_cast<std::size_t>(end - p) / 64, 63);
    __m128i counts = zero;
    for (; p != stop; p += 64) {
      const __m128i* at = reinterpret_cast<const __m128i*>(p);
      // A match is -1 in its byte; four of them at most in each.
      const __m128i matches = _mm_add_epi8(
          _mm_add_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(at), lf),
                       _mm_cmpeq_epi8(_mm_loadu_si128(at + 1), lf)),
          _mm_add_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(at + 2), lf),
                       _mm_cmpeq_epi8(_mm_loadu_si128(at + 3), lf)));
      counts = _mm_add_epi8(counts, matches);
    }
    // The bytes, made positive, summed in each half, each sum below 2^16.
    const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, counts), zero);
    lines += static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::uint64_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  return lines + static_cast<std::uint64_t>(std::count(p, end, kLF));
}

#if defined(MERIVANE_SCAN_AVX2)
// 128 bytes at a time, where the processor has AVX2 (as the scanner's
// kernel does): the notes' line numbers then cost a list less still.
__attribute__((target("avx2"))) std::uint64_t linesEndedAvx2(const char* p,
                                                             const char* end) {
  std::uint64_t lines = 0;
  const __m256i lf = _mm256_set1_epi8(kLF);
  const __m256i zero = _mm256_setzero_si256();
  while (end - p >= 128) {
    const char* const stop =
        p + 128 * std::min<std::size_t>(static_cast<std::size_t>(end - p) / 128,
                                        63);
    __m256i counts = zero;
    for (; p != stop; p += 128) {
      const __m256i* at = reinterpret_cast<const __m256i*>(p);
      const __m256i matches = _mm256_add_epi8(
          _mm256_add_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(at), lf),
                          _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 1), lf)),
          _mm256_add_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(at + 2), lf),
                          _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 3), lf)));
      counts = _mm256_add_epi8(counts, matches);
    }
    const __m256i sums = _mm256_sad_epu8(_mm256_sub_epi8(zero, counts), zero);
    lines += static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 0)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 1)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 2)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 3));
  }
  return lines + linesEndedBy(ScanKernel::Sse2, p, end);
}
#endif

}  // namespace

std::uint64_t linesEndedBy(ScanKernel kernel, const char* p, const char* end) {
#if defined(MERIVANE_SCAN_AVX2)
  if (kernel == ScanKernel::Avx2) return linesEndedAvx2(p, end);
#endif
  (void)kernel;
  return linesEnded(p, end);
}

void CodeListConverter::noteRun(const LinePiece& run) {
  const char* p = run.data();
  const char* end = p + run.length();
  // A run that goes on with a line began it in an earlier piece, which
  // showed what it was; only the lines that begin in the run are new.
  if (!run.beginsLine()) {
    const void* lf = std::memchr(p, kLF, end - p);
    if (lf == nullptr) return;
    p = static_cast<const char*>(lf) + 1;
    if (p == end) return;
  }
  state_ = afterRun(state_, p, end - p);
  if (observer_ == nullptr) return;
  codelessCheat_ = codelessCheat_ && !holdsCodeLine(p, end - p);
  // Every LF but a last one begins a line within the run.
  lines_ += 1 + linesEndedBy(kernel_, p, end - 1);
}

namespace {

// Whether a line that plays |role| ends the cheat before it: any line the
// converter writes a text of its own for.
constexpr bool endsCheat(LineRole role) {
  return role == LineRole::GameOpens || role == LineRole::CheatOpens ||
         role == LineRole::GameCloses;
}

}  // namespace

void CodeListConverter::cheatLineBegins(LineRole role) {
  if (role == LineRole::Code) codelessCheat_ = false;
  if (!endsCheat(role)) return;
  if (codelessCheat_) observer_->cheatWithoutCode(cheatLine_);
  codelessCheat_ = role == LineRole::CheatOpens;
}

void CodeListConverter::finish() {
  if (codelessCheat_) observer_->cheatWithoutCode(cheatLine_);
  codelessCheat_ = false;
}

namespace {

// The open cheat, as the fast path keeps it, in one word for the walk to
// keep cheaply: kNoCheat if no cheat is open that no code line has
// followed yet; kOnCheatLine if one is, whose description is on line
// cheatLine_; or else the place in the window of that description.
constexpr std::size_t kNoCheat = ~std::size_t{0};  // as a title's cheatMask
constexpr std::size_t kOnCheatLine = kNoCheat - 1;
struct OpenCheat {
  std::size_t at = kNoCheat;
  bool codeless() const { return at != kNoCheat; }
};

// Whether a run of lines copied whole, |length| bytes at |p| from a line
// start, gives the open cheat a code line: its first byte nearly always
// tells.
inline bool runHasCode(const char* p, std::size_t length) {
  return length > 0 && (beginsCodeLine(*p) || holdsCodeLine(p, length));
}

#ifndef MERIVANE_ONE_FAST_PATH
// The fast path, without an observer: nothing is counted or kept.
struct NoLines {
  static constexpr bool kKeepsCheats = false;
  OpenCheat cheat() const { return {}; }
  void setCheat(const OpenCheat&) {}
  void cheatEnds(std::size_t) {}
  void lineBegins(std::size_t, LineRole) {}
  void run(const char*, std::size_t) {}
  void ignored(std::size_t, std::size_t, std::string_view) {}
  void leave(std::size_t, ResumePoint) {}
};
#endif

}  // namespace

// Lines are counted where the observer needs a number: at an ignored line,
// at a cheat that ends with no code line, and where the walk leaves the
// window, which is about to be read anew.  A description's line is
// counted only when its cheat ends with no code line, or the walk leaves
// the window first; most cheats have one, found at the first byte of the
// run behind the description.  The open cheat is kept here while the walk
// goes, and in the converter between walks.
class CodeListConverter::WindowLines {
 public:
  static constexpr bool kKeepsCheats = true;

  WindowLines(CodeListConverter* converter, const char* bytes, std::size_t at)
      : converter_(converter), bytes_(bytes), counted_(at) {
    cheat_.at = converter->codelessCheat_ ? kOnCheatLine : kNoCheat;
  }

  // The open cheat, which a walk through quoted lines keeps itself as it
  // goes, and gives back.
  OpenCheat cheat() const { return cheat_; }
  void setCheat(const OpenCheat& cheat) { cheat_ = cheat; }
  // The cheat whose description is at |at|, or on line cheatLine_ if that
  // is kOnCheatLine, has ended with no code line.
  void cheatEnds(std::size_t at) {
    cheat_.at = at;
    countDescription();
    if (converter_->observer_ != nullptr) {
      converter_->observer_->cheatWithoutCode(converter_->cheatLine_);
    }
  }

  // A line at |at| that plays |role| begins.
  void lineBegins(std::size_t at, LineRole role) {
    if (endsCheat(role)) {
      if (cheat_.codeless()) cheatEnds(cheat_.at);
      cheat_.at = role == LineRole::CheatOpens ? at : kNoCheat;
    } else if (role == LineRole::Code) {
      cheat_.at = kNoCheat;
    }
  }
  // Lines copied whole, |length| bytes at |p|, which begin at a line start.
  void run(const char* p, std::size_t length) {
    if (cheat_.codeless() && runHasCode(p, length)) cheat_.at = kNoCheat;
  }
  // The line at |at|, whose next line starts at |next|, is ignored, and
  // |firstPiece| is its first piece.
  void ignored(std::size_t at, std::size_t next, std::string_view firstPiece) {
    countTo(at);
    ++converter_->lines_;
    counted_ = next;
    converter_->reportIgnored(firstPiece);
  }
  // The walk leaves the window at |at|, where |point| says: inside a line,
  // which has begun, or at a line start.
  void leave(std::size_t at, ResumePoint point) {
    countTo(at);
    converter_->lines_ += point == ResumePoint::InCopiedLine;
    converter_->codelessCheat_ = cheat_.codeless();
  }

 private:
  // Counts the lines up to the open cheat's description, where it is not
  // counted yet: it lies at or behind what is counted.
  void countDescription() {
    if (cheat_.at >= kOnCheatLine) return;
    converter_->lines_ += linesEndedBy(converter_->kernel_, bytes_ + counted_,
                                       bytes_ + cheat_.at);
    counted_ = cheat_.at;
    converter_->cheatLine_ = converter_->lines_ + 1;
    cheat_.at = kOnCheatLine;
  }
  // Counts the lines in front of |to|, a line start or the point the walk
  // leaves the window.
  void countTo(std::size_t to) {
    countDescription();
    converter_->lines_ +=
        linesEndedBy(converter_->kernel_, bytes_ + counted_, bytes_ + to);
    counted_ = to;
  }

  CodeListConverter* converter_;
  const char* bytes_;
  // lines_ counts the lines that begin in front of this line start.
  std::size_t counted_;
  OpenCheat cheat_;
};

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
// From a quoted line at the walk's position, they take this path as long
// as a quoted line fits in a block, with one look at it for its line end
// and closing quote, and its run ends at the start of a line or with an LF
// alone.  Returns the state they leave, and keeps |lines| (NoLines or
// WindowLines) of them; the walk stops at the first line or run that does
// not take this path.
template <typename Lines>
ConverterState walkQuotedLines(const WindowView& view, WindowWalk* walk,
                               BufferSpan* out, ConverterState state,
                               Lines* lines) {
  const char* const bytes = view.bytes();
  std::size_t at = walk->at;
  std::size_t next = walk->next;
  WindowView::Events events = walk->events;
  BufferSpan span = *out;
  OpenCheat cheat = lines->cheat();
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
    if constexpr (Lines::kKeepsCheats) {
      if (cheat.codeless()) lines->cheatEnds(cheat.at);
      cheat.at = at | start.cheatMask;
    }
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
        // Its first byte nearly always shows a code line, which settles
        // both the state and the open cheat.
        if (beginsCodeLine(bytes[at])) {
          state = ConverterState::CodesWritten;
          cheat.at = kNoCheat;
        } else {
          state = afterRun(state, bytes + at, next - at);
          if (Lines::kKeepsCheats && cheat.codeless() &&
              holdsCodeLine(bytes + at, next - at)) {
            cheat.at = kNoCheat;
          }
        }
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
        if (at > first && beginsCodeLine(bytes[first])) {
          state = ConverterState::CodesWritten;
          cheat.at = kNoCheat;
        } else {
          state = afterRun(state, bytes + first, at - first);
          if (Lines::kKeepsCheats && cheat.codeless() &&
              runHasCode(bytes + first, at - first)) {
            cheat.at = kNoCheat;
          }
        }
        if (at < next) break;
      }
    }
    if (bytes[at] != kQuote) break;
  }
  walk->at = at;
  walk->next = next;
  walk->events = events;
  *out = span;
  lines->setCheat(cheat);
  return state;
}

}  // namespace

void CodeListConverter::convertWindow(TextLineReader* reader) {
  WindowView view;
  if (!reader->viewWindow(&view)) return;
#ifndef MERIVANE_ONE_FAST_PATH
  if (observer_ == nullptr) {
    NoLines lines;
    walkWindow(reader, view, &lines);
    return;
  }
#endif
  // A build that is short of room for code (MERIVANE.COM, which has an
  // observer all the same) keeps one walk, and counts for no one without an
  // observer.
  WindowLines lines(this, view.bytes(), view.position());
  walkWindow(reader, view, &lines);
}

template <typename Lines>
void CodeListConverter::walkWindow(TextLineReader* reader,
                                   const WindowView& view, Lines* lines) {
  const char* bytes = view.bytes();
  const std::size_t end = view.end();
  std::size_t at = view.position();
  // Lines go straight into the writer's buffer; what does not fit there
  // goes through the writer's ordinary path, which makes room.
  BufferSpan span = writer_->openSpan();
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
      // Lines copied whole, up to the next place that needs a decision.
      state_ = afterRun(state_, bytes + at, next - at);
      lines->run(bytes + at, next - at);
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
        lines->leave(next, ResumePoint::InCopiedLine);
        reader->resumeAt(next, ResumePoint::InCopiedLine);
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
    if (kind == LineKind::OtherLine) {
      // Reported as the piece path reports it: by its first piece.
      lines->ignored(
          at, lineEnd + 1,
          std::string_view(bytes + at, std::min<std::size_t>(textEnd - at,
                                                             kMaxPieceLength)));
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
  lines->leave(at, ResumePoint::LineStart);
  reader->resumeAt(at, ResumePoint::LineStart);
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
  if (piece.isLineRun()) {
    reportRun(piece.data(), piece.data() + piece.length(), piece.beginsLine());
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

void CodeListConverter::reportRun(const char* p, const char* end,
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

void CodeListConverter::reportIgnored(std::string_view firstPiece) {
  const IgnoredBecause why = whyIgnored(firstPiece);
  if (why == IgnoredBecause::Blank || observer_ == nullptr) return;
  observer_->ignoredLine(lines_, firstPiece, why);
}

// Every piece but the first of a code line, and but a run.
void CodeListConverter::convertOtherPiece(const LinePiece& piece) {
  std::size_t from = 0;
  if (piece.beginsLine()) {
    ++lines_;
    LineKind kind = kindOfLine(piece.text());
    if (observer_ != nullptr) {
      if (kind == LineKind::OtherLine) {
        reportIgnored(piece.text());
      } else {
        const LineRole role = kTransitions.at(kind, state_).role;
        cheatLineBegins(role);
        if (role == LineRole::CheatOpens) cheatLine_ = lines_;
      }
    }
    writer_->writeBytes(startLine(kind).bytes());
    if (kind == LineKind::QuotedLine) from = 1;  // the opening quote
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
    if (roles) converter.reportRoles(piece);
    converter.convertLine(piece);
    if (writer->failed()) return ConvertStatus::WriteError;
  }
  if (observer != nullptr) converter.finish();
  return writer->failed() ? ConvertStatus::WriteError : ConvertStatus::Ok;
}

}  // namespace merivane
