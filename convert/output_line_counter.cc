#include "convert/output_line_counter.h"

#include <cstring>
#include <string_view>

namespace merivane {

namespace {

// A fixed text's first line, without its line end.
constexpr std::string_view firstLine(std::string_view text) {
  return text.substr(0, text.find('\n'));
}

constexpr std::string_view kCheatEnd = firstLine(CheatTerminator);

}  // namespace

// What a line begins with tells its kind: the lines the converter writes
// itself never begin as the lines it copies (line_grammar.h checks it), and
// each begins with a text of its own.
static_assert(kCheatEnd.size() <= GameHeaderPrefix.size(),
              "a closing line is held whole, as long as a game line's prefix");
static_assert(GameHeaderPrefix[0] != CheatPrefix[0] &&
                  GameTerminator[0] != CheatPrefix[0],
              "a game's lines begin unlike a cheat's");

void OutputLineCounter::see(const char* data, std::size_t length) {
  const char* p = data;
  const char* end = data + length;
  while (p < end) {
    if (!lineStarted_) ++counts_.lines;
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
      countLine(Held::WholeLine);
      lineStarted_ = false;
      held_ = 0;
      continue;
    }
    prefix_[held_++] = c;
    if (held_ == kPrefixLength) {
      countLine(Held::StartOfLine);
      counted_ = true;
    }
  }
}

void OutputLineCounter::finish() {
  if (lineStarted_ && !counted_) countLine(Held::WholeLine);
  if (cheatOpen_) ++counts_.cheatsWithoutCode;
  cheatOpen_ = false;
  lineStarted_ = false;
  counted_ = false;
  held_ = 0;
}

void OutputLineCounter::countLine(Held held) {
  const bool whole = held == Held::WholeLine;
  std::size_t n = held_;
  // Every line end the writer makes is CR LF.
  if (whole && n > 0 && prefix_[n - 1] == '\r') --n;
  const std::string_view line(prefix_, n);
  bool cheatEnd = false;
  if (!headerSeen_) {
    headerSeen_ = true;
  } else if (n > 0) {
    const char first = line[0];
    if (beginsWholeLine(first)) {
      // A line of the code list, copied.
      if (beginsCodeLine(first)) {
        ++counts_.codes;
        codesWritten_ = true;
        cheatOpen_ = false;
      } else {
        ++counts_.comments;
      }
    } else {
      // Any line the converter writes itself ends the cheat before it.
      if (cheatOpen_) ++counts_.cheatsWithoutCode;
      cheatOpen_ = false;
      if (line.substr(0, GameHeaderPrefix.size()) == GameHeaderPrefix) {
        ++counts_.games;
        codesWritten_ = false;
      } else if (line.substr(0, CheatPrefix.size()) == CheatPrefix) {
        // "--" closes a cheat only once codes have been written in the
        // game, and then a cheat line or a game's end always follows it;
        // so a cheat whose description is "-" is told apart from the close
        // before it.
        if (whole && line == kCheatEnd && codesWritten_ && !afterCheatEnd_) {
          cheatEnd = true;
        } else {
          ++counts_.cheats;
          cheatOpen_ = true;
        }
      }
    }
  }
  afterCheatEnd_ = cheatEnd;
}

}  // namespace merivane
