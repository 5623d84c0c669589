// How the fast path (fast_path.cc) keeps the lines it walks: without an
// observer, only whether one would have been reported anything
// (FlagLines); with one, the line numbers of what it is reported
// (CountedLines), counted where it needs one.  For fast_path.cc alone.

#ifndef MERIVANE_CONVERT_WINDOW_LINES_H_
#define MERIVANE_CONVERT_WINDOW_LINES_H_

#include <cstddef>
#include <string_view>

#include "convert/code_list_converter.h"
#include "convert/converter_steps.h"

namespace merivane {

// Without an observer nothing is counted: an ignored line that is not
// blank, or a cheat that may end with no code line, only sets mayReport_.
// A description is settled by the line after it: a stretch that begins
// with a code line gives it one, as in nearly every list, at no cost.
class CodeListConverter::FlagLines {
 public:
  static constexpr bool kCounts = false;
  explicit FlagLines(CodeListConverter* converter) : converter_(converter) {}

  // A walk through quoted lines begins at one, which ends the open cheat.
  void quotedWalkBegins() {
    if (converter_->cheat_.codeless()) converter_->mayReport_ = true;
  }
  void quotedLine(std::size_t, const converter_steps::QuotedStart&) {}
  void codesFollow(const char*, std::size_t) {}
  // The lines copied whole, |length| bytes at |p|, that follow the quoted
  // line |start| begin with no code line.
  void stretchFollows(const converter_steps::QuotedStart& start, const char* p,
                      std::size_t length) {
    if (start.opensCheat() &&
        !converter_steps::stretchHoldsCodeLine(p, length)) {
      converter_->mayReport_ = true;
    }
  }
  // No line copied whole follows the quoted line |start|: the next line,
  // at |at|, ends its cheat, unless the window ends there first.
  void nothingFollows(const converter_steps::QuotedStart& start, std::size_t at,
                      std::size_t end) {
    if (!start.opensCheat()) return;
    if (at < end) {
      converter_->mayReport_ = true;
    } else {
      converter_->cheat_.at = converter_steps::kOnCheatLine;
    }
  }
  // The walk stops after the quoted line |start|, before what follows it.
  void leavesBeforeStretch(const converter_steps::QuotedStart& start) {
    if (start.opensCheat())
      converter_->cheat_.at = converter_steps::kOnCheatLine;
  }
  void stretch(const char* p, std::size_t length) {
    if (converter_->cheat_.codeless() &&
        converter_steps::stretchHoldsCodeLine(p, length)) {
      converter_->cheat_.at = converter_steps::kNoCheat;
    }
  }
  void lineBegins(std::size_t, LineRole role) {
    if (!converter_steps::endsCheat(role)) return;
    if (converter_->cheat_.codeless()) converter_->mayReport_ = true;
    converter_->cheat_.at = role == LineRole::CheatOpens
                                ? converter_steps::kOnCheatLine
                                : converter_steps::kNoCheat;
  }
  void ignored(std::size_t, std::size_t, std::string_view firstPiece) {
    if (whyIgnored(firstPiece) != IgnoredBecause::Blank) {
      converter_->mayReport_ = true;
    }
  }
  void leave(std::size_t, ResumePoint) {}

 private:
  CodeListConverter* converter_;
};

// With an observer, lines are counted where it needs a number: at an
// ignored line, at a cheat that ends with no code line, at a value to
// choose, and where the walk leaves the window, which is about to be read
// anew.  A description's line is counted only when its cheat ends with no
// code line, or the walk leaves the window first.
class CodeListConverter::CountedLines {
 public:
  static constexpr bool kCounts = true;

  CountedLines(CodeListConverter* converter, const char* bytes, std::size_t at)
      : converter_(converter), bytes_(bytes), counted_(at) {}

  void quotedWalkBegins() {}
  // A quoted line at |at| begins, read as |start| says.
  void quotedLine(std::size_t at, const converter_steps::QuotedStart& start) {
    if (cheat().codeless()) cheatEnds();
    cheat().at = at | start.cheatMask;
    converter_->inCheat_ = start.opensCheat();
  }
  void codesFollow(const char* p, std::size_t length) {
    cheat().at = converter_steps::kNoCheat;
    values(p, length);
  }
  void stretchFollows(const converter_steps::QuotedStart&, const char* p,
                      std::size_t length) {
    stretch(p, length);
  }
  void nothingFollows(const converter_steps::QuotedStart&, std::size_t,
                      std::size_t) {}
  void leavesBeforeStretch(const converter_steps::QuotedStart&) {}
  // Lines copied whole, |length| bytes at |p|, which begin at a line start.
  void stretch(const char* p, std::size_t length) {
    if (cheat().codeless() &&
        converter_steps::stretchHoldsCodeLine(p, length)) {
      cheat().at = converter_steps::kNoCheat;
    }
    values(p, length);
  }
  // A line at |at| that plays |role| begins.
  void lineBegins(std::size_t at, LineRole role) {
    if (!converter_steps::endsCheat(role)) return;
    if (cheat().codeless()) cheatEnds();
    cheat().at = role == LineRole::CheatOpens ? at : converter_steps::kNoCheat;
    converter_->inCheat_ = role == LineRole::CheatOpens;
  }
  // The line at |at|, whose next line starts at |next|, is ignored, and
  // |firstPiece| is its first piece.
  void ignored(std::size_t at, std::size_t next, std::string_view firstPiece) {
    countTo(at);
    ++converter_->lines_;
    counted_ = next;
    converter_->reportIgnored(firstPiece);
  }
  // The walk leaves the window at |at|, where |point| says: inside a line
  // copied whole, which has begun, or at a line start.
  void leave(std::size_t at, ResumePoint point) {
    countTo(at);
    if (point == ResumePoint::LineStart) return;
    ++converter_->lines_;
    const char* line = bytes_ + at;
    while (line > bytes_ && line[-1] != kLF) --line;
    converter_->codeLineOpen_ = beginsCodeLine(*line) && line != valueLine_;
  }

 private:
  converter_steps::OpenCheat& cheat() { return converter_->cheat_; }
  // The open cheat has ended with no code line.
  void cheatEnds() {
    countDescription();
    converter_->reportCheatWithoutCode();
  }
  // The code lines among |length| bytes at |p| that hold a value to choose.
  void values(const char* p, std::size_t length) {
    converter_steps::findValuesToChoose(
        p, p + length, [this](const char* line) {
          countTo(static_cast<std::size_t>(line - bytes_));
          converter_->observer_->valueToChoose(converter_->lines_ + 1);
          valueLine_ = line;
        });
  }
  // Counts the lines up to the open cheat's description, where it is not
  // counted yet: it lies at or after what is counted.
  void countDescription() {
    if (cheat().at >= converter_steps::kOnCheatLine) return;
    converter_->lines_ += linesEndedBy(converter_->kernel_, bytes_ + counted_,
                                       bytes_ + cheat().at);
    counted_ = cheat().at;
    cheat().line = converter_->lines_ + 1;
    cheat().at = converter_steps::kOnCheatLine;
  }
  // Counts the lines before |to|, a line start or the point the walk
  // leaves the window.
  void countTo(std::size_t to) {
    countDescription();
    converter_->lines_ +=
        linesEndedBy(converter_->kernel_, bytes_ + counted_, bytes_ + to);
    counted_ = to;
  }

  CodeListConverter* converter_;
  const char* bytes_;
  // lines_ counts the lines that begin before this line start.
  std::size_t counted_;
  // The last line reported for a value to choose.
  const char* valueLine_ = nullptr;
};

}  // namespace merivane

#endif  // MERIVANE_CONVERT_WINDOW_LINES_H_
