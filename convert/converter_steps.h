// The grammar's rules (line_grammar.h) as the converter's two paths take
// them: what each line writes in each state, in the form the cheat file
// holds, and what a stretch of lines copied whole tells of the state and of
// the open cheat.  For code_list_converter.cc and fast_path.cc alone.

#ifndef MERIVANE_CONVERT_CONVERTER_STEPS_H_
#define MERIVANE_CONVERT_CONVERTER_STEPS_H_

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "convert/line_grammar.h"
#include "textfile/text_file.h"
#include "textfile/text_line_writer.h"

namespace merivane {

namespace grammar_checks {

constexpr bool everyCaseHasOneRule() {
  for (int k = 0; k < kLineKinds; ++k) {
    for (int s = 0; s < kStates; ++s) {
      if (kTransitions.of[k][s].rules != 1) return false;
    }
  }
  return true;
}

// What the fast paths take for granted of the rules: the window walk, and
// the reader's stretches of lines copied whole, which both paths read.
constexpr bool fastPathsHold() {
  for (int k = 0; k < kLineKinds; ++k) {
    const LineKind kind = static_cast<LineKind>(k);
    for (int s = 0; s < kStates; ++s) {
      const Transition& t =
          kTransitions.at(kind, static_cast<ConverterState>(s));
      // A stretch of lines copied whole is copied without a look at each: only
      // whether a code line is among them tells the state after it.
      if (copiedWhole(kind) && !keepsState(kind) && !writesCodes(kind)) {
        return false;
      }
      // A line decided where it lies writes fixed and quoted text only; a
      // line whose rest is copied is copied whole, in a stretch.
      if (t.rest == LineRest::Copy && !copiedWhole(kind)) return false;
      // The rest of a quoted line is the text after its opening quote,
      // and only a quoted line has one.
      if ((t.rest == LineRest::Quoted) != (kind == LineKind::QuotedLine)) {
        return false;
      }
    }
  }
  return true;
}

// The fast paths know a quoted line by the one byte kQuote, and an end
// line by more than its first byte, which is never copied whole.
constexpr bool firstBytesHold() {
  for (int c = 0; c < 256; ++c) {
    const LineKind kind = kindOfFirstByte(static_cast<unsigned char>(c));
    if ((kind == LineKind::QuotedLine) !=
        (c == static_cast<unsigned char>(kQuote))) {
      return false;
    }
  }
  return !copiedWhole(LineKind::EndLine) &&
         kindOfFirstByte(static_cast<unsigned char>(kEndMark[0])) ==
             LineKind::EndLine;
}

// A line the converter writes itself never begins as a line it copies, so
// that a reader of the cheat file can tell them apart.
constexpr bool ownLinesStandApart() {
  for (std::string_view text :
       {GameHeaderPrefix, CheatPrefix, CheatTerminator, GameTerminator}) {
    if (beginsWholeLine(text[0])) return false;
  }
  return true;
}

static_assert(everyCaseHasOneRule(),
              "one rule, no more, for each kind of line in each state");
static_assert(fastPathsHold(), "a rule that the fast paths cannot follow");
static_assert(firstBytesHold(), "a first byte that the fast paths misread");
static_assert(ownLinesStandApart(),
              "a fixed text that begins as a copied line does");

}  // namespace grammar_checks

namespace converter_steps {

// What a line of each kind does in each state, as the grammar's
// transitions say, with the text it opens with in the form it takes in the
// file.  Each text is a whole chunk long, so that it is copied as one.
using FixedText = DosText<kChunkSize>;
struct Step {
  FixedText opens;
  LineRest rest = LineRest::Drop;
  ConverterState next = ConverterState::AwaitingTitle;
};

constexpr bool openingsFitFixedText() {
  for (const auto& row : kTransitions.of) {
    for (const Transition& t : row) {
      if (dosTextLength(t.opens) + dosTextLength(t.opensThen) > kChunkSize) {
        return false;
      }
    }
  }
  return true;
}
static_assert(openingsFitFixedText(),
              "a line opens with more than a chunk (kChunkSize bytes, each "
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

// The open cheat that no code line has followed yet: none (kNoCheat), one
// whose description is on line |line| (kOnCheatLine), or, while the fast
// path walks a window, one whose description is at |at| in the window, its
// line not counted yet.
constexpr std::size_t kNoCheat = ~std::size_t{0};
constexpr std::size_t kOnCheatLine = kNoCheat - 1;
struct OpenCheat {
  std::size_t at = kNoCheat;
  std::uint64_t line = 0;
  bool codeless() const { return at != kNoCheat; }
};

// The row of the grammar that quoted lines read, which the fast path takes
// by the state alone: what a quoted line opens with, the state it leaves
// and whether it opens a cheat.
struct QuotedStart {
  const FixedText* text;
  ConverterState next;
  // The start of a quoted line right after this one, so that a walk through
  // them goes from start to start with no index to work out.
  const QuotedStart* nextStart;
  // What the open cheat's place becomes, or'd with the line's own place: 0
  // for a description, which opens a cheat there; all ones for a title,
  // which leaves no cheat open (kNoCheat).
  std::size_t cheatMask;
  bool opensCheat() const { return cheatMask == 0; }
};
struct QuotedRow {
  QuotedStart in[kStates] = {};
  constexpr QuotedRow() {
    for (int s = 0; s < kStates; ++s) {
      const auto state = static_cast<ConverterState>(s);
      const Step& step = kSteps.at(LineKind::QuotedLine, state);
      const bool opensCheat =
          kTransitions.at(LineKind::QuotedLine, state).role ==
          LineRole::CheatOpens;
      in[s] = {&step.opens, step.next, &in[static_cast<int>(step.next)],
               opensCheat ? std::size_t{0} : kNoCheat};
    }
  }
};
constexpr QuotedRow kQuotedStarts;

// Whether a line copied whole that begins with |c| is a code line.  A
// comment is the one other line copied whole, and its mark is one byte:
// one compare tells, with no look in a table.
constexpr bool copiedLineIsCode(char c) {
  return static_cast<unsigned char>(c) != kCommentMark;
}
constexpr bool copiedLinesAreTold() {
  for (int c = 0; c < 256; ++c) {
    if (beginsWholeLine(static_cast<char>(c)) &&
        copiedLineIsCode(static_cast<char>(c)) !=
            beginsCodeLine(static_cast<char>(c))) {
      return false;
    }
  }
  return true;
}
static_assert(copiedLinesAreTold(),
              "copiedLineIsCode tells the lines copied whole as "
              "beginsCodeLine does");

// Whether one of the lines copied whole in the |length| bytes at |p|, which
// begin at a line start, is a code line.  Their first byte nearly always
// tells; else each line's does.
inline bool stretchHoldsCodeLine(const char* p, std::size_t length) {
  if (length == 0) return false;
  const char* end = p + length;
  for (;;) {
    if (beginsCodeLine(*p)) return true;
    const void* lf = std::memchr(p, kLF, end - p);
    if (lf == nullptr) return false;
    p = static_cast<const char*>(lf) + 1;
    if (p == end) return false;
  }
}

// The state after |length| bytes at |p|, lines copied whole from a line
// start: a code line among them writes codes.
inline ConverterState afterStretch(ConverterState state, const char* p,
                                   std::size_t length) {
  return state != ConverterState::CodesWritten &&
                 stretchHoldsCodeLine(p, length)
             ? ConverterState::CodesWritten
             : state;
}

// Whether a line that plays |role| ends the cheat before it: any line the
// converter writes a text of its own for.
constexpr bool endsCheat(LineRole role) {
  return role == LineRole::GameOpens || role == LineRole::CheatOpens ||
         role == LineRole::GameCloses;
}

// Calls |found(lineStart)| for each code line among the lines copied whole
// from |p|, a line start, to |end| that holds a value to choose.
template <typename Found>
void findValuesToChoose(const char* p, const char* end, Found found) {
  while (p < end) {
    const void* mark = std::memchr(p, kValueToChoose, end - p);
    if (mark == nullptr) return;
    const char* line = static_cast<const char*>(mark);
    while (line > p && line[-1] != kLF) --line;
    if (beginsCodeLine(*line)) found(line);
    const void* lf =
        std::memchr(mark, kLF, end - static_cast<const char*>(mark));
    if (lf == nullptr) return;
    p = static_cast<const char*>(lf) + 1;
  }
}

}  // namespace converter_steps
}  // namespace merivane

#endif  // MERIVANE_CONVERT_CONVERTER_STEPS_H_
