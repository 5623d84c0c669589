// The line grammar of a code list and of the cheat file it becomes, as
// data: the kind of line each first byte makes, what each kind of line
// writes in each state and the state it leaves, and the bytes that end a
// quoted text.  Every path through the converter reads these tables, and so
// does the page's count of the cheat file's lines.  What the fast paths
// take for granted of them is checked in converter_steps.h, when the
// program is compiled.
// Why a line of none of the kinds is ignored, for its users, is decided
// here too.
//
// To change the grammar, change a rule below and the reference model in
// test_reference_model.h, which the tests hold every path against.

#ifndef MERIVANE_CONVERT_LINE_GRAMMAR_H_
#define MERIVANE_CONVERT_LINE_GRAMMAR_H_

#include <cstddef>
#include <string_view>

#include "textfile/text_file.h"

namespace merivane {

// The fixed texts of the cheat file.  They keep the names the format's own
// description gives them, rather than kCamelCase constant names, so that
// the code reads as that description does.  "coverted" is fixed: stored
// files and scripts compare it, so keep it.
// clang-format off
constexpr std::string_view FileHeader =
    "# cheat codes coverted from Action Replay format to PSEMU format by merivane Quillet\n";
// clang-format on
constexpr std::string_view GameHeaderPrefix = "*S????????|";
constexpr std::string_view CheatPrefix = "-";
constexpr std::string_view CheatTerminator = "--\n";
constexpr std::string_view GameTerminator = "**\n\n";

// What a line of the code list is, known by its first bytes.  OtherLine
// stays the last: kLineKinds counts the kinds up to it.
enum class LineKind { CommentLine, QuotedLine, CodeLine, EndLine, OtherLine };
constexpr int kLineKinds = 5;
static_assert(static_cast<int>(LineKind::OtherLine) + 1 == kLineKinds,
              "kLineKinds is the number of LineKinds: a new kind goes in "
              "front of OtherLine, and kLineKinds counts it");

enum class ConverterState {
  AwaitingTitle = 0,  // no game is open; a quoted line is a title
  TitleWritten = 1,   // a game is open and no code line since it opened
  // A code line has been written since the game opened; until its .end,
  // every description is closed with "--" before the next one, even one
  // with no code line of its own.
  CodesWritten = 2,
};
constexpr int kStates = 3;
static_assert(static_cast<int>(ConverterState::CodesWritten) + 1 == kStates,
              "kStates is the number of ConverterStates, numbered from 0 to "
              "CodesWritten, the last: a new state is numbered after it, "
              "counted in kStates and named the last here");

// What a line is to the list it stands in, as the grammar decides it from
// its kind and the state before it.
enum class LineRole {
  GameOpens,   // a title: a quoted line while no game is open
  CheatOpens,  // a description: a quoted line in an open game
  Code,
  Comment,
  GameCloses,  // an end line
  Ignored,
};

// What becomes of the rest of a line, after the fixed text it opens with.
enum class LineRest {
  Copy,    // copied as it stands, with its line end
  Quoted,  // the quoted text after its first byte, then a line end
  Drop,    // nothing
};

// An end line begins with this mark; the table below knows it by its first
// byte, which only a line that begins with the whole mark stands for.
constexpr std::string_view kEndMark = ".end";
// A quoted line begins with this byte.
constexpr char kQuote = '"';
// A comment line begins with it.
constexpr unsigned char kCommentMark = '#';

// The bytes that end a quoted text: it runs from after the opening quote
// to the first of them, or to its line's end, and that end becomes the line
// end.
constexpr ByteList<kQuote> kQuotedTextEnds;

// The kind of a line that begins with |c|, as far as its first byte tells.
constexpr LineKind kindOfFirstByte(unsigned char c) {
  if (c == kCommentMark) return LineKind::CommentLine;
  if (c == kQuote) return LineKind::QuotedLine;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) {
    return LineKind::CodeLine;
  }
  if (c == kEndMark[0]) return LineKind::EndLine;
  return LineKind::OtherLine;
}

// For a rule that holds in every state, and one that leaves it as it was.
constexpr int kAnyState = -1;

// One rule of the grammar: a line of |kind| after |before| opens with the
// texts |opens| and |opensThen|, has its rest dealt with as |rest| says,
// leaves the converter in |after|, and plays |role| in the list.
struct LineRule {
  LineKind kind;
  int before;  // a ConverterState, or kAnyState
  std::string_view opens;
  std::string_view opensThen;
  LineRest rest;
  int after;  // a ConverterState, or kAnyState for the one before
  LineRole role;
};

constexpr int kAwaiting = static_cast<int>(ConverterState::AwaitingTitle);
constexpr int kTitle = static_cast<int>(ConverterState::TitleWritten);
constexpr int kCodes = static_cast<int>(ConverterState::CodesWritten);

constexpr LineRule kLineRules[] = {
    {LineKind::CommentLine, kAnyState, "", "", LineRest::Copy, kAnyState,
     LineRole::Comment},
    {LineKind::QuotedLine, kAwaiting, GameHeaderPrefix, "", LineRest::Quoted,
     kTitle, LineRole::GameOpens},
    {LineKind::QuotedLine, kTitle, CheatPrefix, "", LineRest::Quoted, kTitle,
     LineRole::CheatOpens},
    // A description after codes closes the cheat before it.
    {LineKind::QuotedLine, kCodes, CheatTerminator, CheatPrefix,
     LineRest::Quoted, kCodes, LineRole::CheatOpens},
    {LineKind::CodeLine, kAnyState, "", "", LineRest::Copy, kCodes,
     LineRole::Code},
    {LineKind::EndLine, kCodes, CheatTerminator, GameTerminator, LineRest::Drop,
     kAwaiting, LineRole::GameCloses},
    {LineKind::EndLine, kAwaiting, GameTerminator, "", LineRest::Drop,
     kAwaiting, LineRole::GameCloses},
    {LineKind::EndLine, kTitle, GameTerminator, "", LineRest::Drop, kAwaiting,
     LineRole::GameCloses},
    {LineKind::OtherLine, kAnyState, "", "", LineRest::Drop, kAnyState,
     LineRole::Ignored},
};

// Every kind of line and every state the rules and the first bytes name is
// one that kLineKinds and kStates count: the tables below have a row for
// each.
constexpr bool rulesWithinCounts() {
  for (const LineRule& rule : kLineRules) {
    if (static_cast<int>(rule.kind) >= kLineKinds || rule.before >= kStates ||
        rule.after >= kStates) {
      return false;
    }
  }
  for (int c = 0; c < 256; ++c) {
    if (static_cast<int>(kindOfFirstByte(static_cast<unsigned char>(c))) >=
        kLineKinds) {
      return false;
    }
  }
  return true;
}
static_assert(rulesWithinCounts(),
              "a rule or a first byte names a kind of line or a state that "
              "kLineKinds or kStates does not count: count it there");

// What a line of one kind does in one state, the rules spelt out.
struct Transition {
  std::string_view opens;
  std::string_view opensThen;
  LineRest rest = LineRest::Drop;
  ConverterState next = ConverterState::AwaitingTitle;
  LineRole role = LineRole::Ignored;
  int rules = 0;  // how many rules say it: one, or the grammar is wrong
};

struct Transitions {
  Transition of[kLineKinds][kStates] = {};
  constexpr Transitions() {
    for (const LineRule& rule : kLineRules) {
      for (int s = 0; s < kStates; ++s) {
        if (rule.before != kAnyState && rule.before != s) continue;
        Transition& t = of[static_cast<int>(rule.kind)][s];
        t.opens = rule.opens;
        t.opensThen = rule.opensThen;
        t.rest = rule.rest;
        t.next = static_cast<ConverterState>(
            rule.after == kAnyState ? s : rule.after);
        t.role = rule.role;
        ++t.rules;
      }
    }
  }
  constexpr const Transition& at(LineKind kind, ConverterState state) const {
    return of[static_cast<int>(kind)][static_cast<int>(state)];
  }
};
inline constexpr Transitions kTransitions;

// Whether a line of |kind| is copied as it stands in every state, with
// nothing written before it: such lines are copied in stretches.
constexpr bool copiedWhole(LineKind kind) {
  for (int s = 0; s < kStates; ++s) {
    const Transition& t = kTransitions.at(kind, static_cast<ConverterState>(s));
    if (!t.opens.empty() || !t.opensThen.empty() || t.rest != LineRest::Copy) {
      return false;
    }
  }
  return true;
}

// Whether a line of |kind| leaves CodesWritten after it, whatever the
// state before: a code line.
constexpr bool writesCodes(LineKind kind) {
  for (int s = 0; s < kStates; ++s) {
    if (kTransitions.at(kind, static_cast<ConverterState>(s)).next !=
        ConverterState::CodesWritten) {
      return false;
    }
  }
  return true;
}

// Whether a line of |kind| leaves every state as it was.
constexpr bool keepsState(LineKind kind) {
  for (int s = 0; s < kStates; ++s) {
    if (kTransitions.at(kind, static_cast<ConverterState>(s)).next !=
        static_cast<ConverterState>(s)) {
      return false;
    }
  }
  return true;
}

// The kind each first byte makes, and what follows from it, as tables.
struct FirstBytes {
  LineKind kind[256] = {};
  bool whole[256] = {};
  bool codes[256] = {};
  constexpr FirstBytes() {
    for (int c = 0; c < 256; ++c) {
      kind[c] = kindOfFirstByte(static_cast<unsigned char>(c));
      whole[c] = copiedWhole(kind[c]);
      codes[c] = writesCodes(kind[c]);
    }
  }
};
inline constexpr FirstBytes kFirstBytes;

constexpr LineKind firstByteKind(char c) {
  return kFirstBytes.kind[static_cast<unsigned char>(c)];
}
// Whether a line beginning with |c| is copied whole: a comment or a code.
constexpr bool beginsWholeLine(char c) {
  return kFirstBytes.whole[static_cast<unsigned char>(c)];
}
// Whether a line beginning with |c| is a code line.
constexpr bool beginsCodeLine(char c) {
  return kFirstBytes.codes[static_cast<unsigned char>(c)];
}

// The kind of a line whose first piece is |firstPiece|: its first byte
// tells, and for an end line the whole mark.
constexpr LineKind kindOfLine(std::string_view firstPiece) {
  if (firstPiece.empty()) return LineKind::OtherLine;
  const LineKind kind = firstByteKind(firstPiece[0]);
  if (kind == LineKind::EndLine &&
      firstPiece.substr(0, kEndMark.size()) != kEndMark) {
    return LineKind::OtherLine;
  }
  return kind;
}

// Why a line is ignored, as its first bytes tell: most such lines were
// meant as one of the kinds, and the user can mend them.  Each reason is
// put in words for the user in run/ignored_reason.h.
enum class IgnoredBecause {
  NotIgnored = 0,  // a line of one of the kinds
  // A first piece empty, or of spaces and tabs alone; not reported.
  Blank = 1,
  // A code in lower-case hex, "d00a1b42 0001", as lists copied from web
  // pages have them: its first word would be a code in capitals.
  LowerCaseCode = 2,
  Placeholder = 3,  // a value left to fill in, "???????? 0001"
  Indented = 4,     // spaces or tabs before the line
  // ".END" or ".End": the game it was meant to close stays open, so the
  // next title becomes a cheat of that game.
  EndNotLowerCase = 5,
  NoKind = 6,  // none of the kinds, nor like one
};

namespace ignored_lines {

constexpr char kPlaceholderMark = '?';

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr char upperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char lowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the first word of |line|, up to a blank or its end, would be a
// code in capitals: each of its bytes would begin a code line, or is a
// placeholder.  Its first byte does not begin one as it stands.
constexpr bool codeInLowerCase(std::string_view line) {
  if (upperCase(line[0]) == line[0]) return false;
  for (char c : line) {
    if (isBlank(c)) break;
    if (!beginsCodeLine(upperCase(c)) && c != kPlaceholderMark) return false;
  }
  return true;
}

// Whether |line| begins with the end mark in other letters.
constexpr bool endMarkInOtherCase(std::string_view line) {
  if (line.size() < kEndMark.size()) return false;
  for (std::size_t i = 0; i < kEndMark.size(); ++i) {
    if (lowerCase(line[i]) != kEndMark[i]) return false;
  }
  return true;
}

}  // namespace ignored_lines

// Why the line whose first piece is |firstPiece| is ignored, or that it is
// not.
constexpr IgnoredBecause whyIgnored(std::string_view firstPiece) {
  using namespace ignored_lines;
  if (kindOfLine(firstPiece) != LineKind::OtherLine) {
    return IgnoredBecause::NotIgnored;
  }
  std::size_t blanks = 0;
  while (blanks < firstPiece.size() && isBlank(firstPiece[blanks])) ++blanks;
  if (blanks == firstPiece.size()) return IgnoredBecause::Blank;
  if (blanks > 0) return IgnoredBecause::Indented;
  if (firstPiece[0] == kPlaceholderMark) return IgnoredBecause::Placeholder;
  if (codeInLowerCase(firstPiece)) return IgnoredBecause::LowerCaseCode;
  if (endMarkInOtherCase(firstPiece)) return IgnoredBecause::EndNotLowerCase;
  return IgnoredBecause::NoKind;
}

// What a cheat loses with an ignored line that was meant as one of its
// codes: nothing, a code, or a condition, which in lower case ("d0012345
// 0001") or indented the cheat is written without, so that it runs always.
enum class LostCodeLine { None, Code, Condition };

namespace ignored_lines {

// Whether |line| begins as a condition does, D0-D3 or E0-E3 in either case.
constexpr bool beginsCondition(std::string_view line) {
  return line.size() >= 2 &&
         (upperCase(line[0]) == 'D' || upperCase(line[0]) == 'E') &&
         line[1] >= '0' && line[1] <= '3';
}

}  // namespace ignored_lines

// What the cheat it stands in loses with the line whose first piece is
// |firstPiece|, ignored for |why|: a line meant as a code is a code in
// lower-case hex, a placeholder, or a code with blanks before it.
constexpr LostCodeLine lostCodeLine(std::string_view firstPiece,
                                    IgnoredBecause why) {
  using namespace ignored_lines;
  switch (why) {
    case IgnoredBecause::LowerCaseCode:
    case IgnoredBecause::Placeholder:
      return beginsCondition(firstPiece) ? LostCodeLine::Condition
                                         : LostCodeLine::Code;
    case IgnoredBecause::Indented: {
      std::size_t blanks = 0;
      while (blanks < firstPiece.size() && isBlank(firstPiece[blanks])) {
        ++blanks;
      }
      // Not substr, which would bring the C++ library's exceptions.
      const std::string_view rest(firstPiece.data() + blanks,
                                  firstPiece.size() - blanks);
      if (kindOfLine(rest) == LineKind::CodeLine) {
        return beginsCondition(rest) ? LostCodeLine::Condition
                                     : LostCodeLine::Code;
      }
      return lostCodeLine(rest, whyIgnored(rest));
    }
    case IgnoredBecause::NotIgnored:
    case IgnoredBecause::Blank:
    case IgnoredBecause::EndNotLowerCase:
    case IgnoredBecause::NoKind:
      return LostCodeLine::None;
  }
  return LostCodeLine::None;
}

// A code line holding this byte has a value for the user to choose,
// "80069E20 00??": it is copied as it stands.
constexpr char kValueToChoose = ignored_lines::kPlaceholderMark;

}  // namespace merivane

#endif  // MERIVANE_CONVERT_LINE_GRAMMAR_H_
