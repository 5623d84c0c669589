#include "web/output_line_counter.h"

#include <cstring>

namespace merivane {

namespace {

constexpr char kGamePrefix[] = "*S????????|";

bool beginsCode(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

}  // namespace

static_assert(sizeof kGamePrefix - 1 == 11, "a game line's prefix");

void OutputLineCounter::see(const char* data, std::size_t length) {
  const char* p = data;
  const char* end = data + length;
  while (p < end) {
    lineStarted_ = true;
    if (counted_) {
      // The rest of a line whose kind is known: on to its end.
      const void* lf = std::memchr(p, '\n', end - p);
      if (lf == nullptr) return;
      p = static_cast<const char*>(lf) + 1;
      counted_ = false;
      lineStarted_ = false;
      held_ = 0;
      continue;
    }
    char c = *p++;
    if (c == '\n') {
      countLine(true);
      lineStarted_ = false;
      held_ = 0;
      continue;
    }
    prefix_[held_++] = c;
    if (held_ == kPrefixLength) {
      countLine(false);
      counted_ = true;
    }
  }
}

void OutputLineCounter::finish() {
  if (lineStarted_ && !counted_) countLine(true);
  lineStarted_ = false;
  counted_ = false;
  held_ = 0;
}

void OutputLineCounter::countLine(bool whole) {
  std::size_t n = held_;
  // Every line end the writer makes is CR LF.
  if (whole && n > 0 && prefix_[n - 1] == '\r') --n;
  bool cheatEnd = false;
  if (!headerSeen_) {
    headerSeen_ = true;
  } else if (n > 0) {
    char first = prefix_[0];
    if (first == '#') {
      ++counts_.comments;
    } else if (first == '*') {
      // A game opens, or one closes with "**": either way no codes yet.
      if (n == kPrefixLength &&
          std::memcmp(prefix_, kGamePrefix, kPrefixLength) == 0) {
        ++counts_.games;
      }
      codesWritten_ = false;
    } else if (first == '-') {
      // "--" closes a cheat only once codes have been written in the game,
      // and then a cheat line always follows it; so a cheat whose
      // description is "-" is told from the close before it.
      if (whole && n == 2 && prefix_[1] == '-' && codesWritten_ &&
          !afterCheatEnd_) {
        cheatEnd = true;
      } else {
        ++counts_.cheats;
      }
    } else if (beginsCode(first)) {
      ++counts_.codes;
      codesWritten_ = true;
    }
  }
  afterCheatEnd_ = cheatEnd;
}

}  // namespace merivane
