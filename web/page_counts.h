// What the page counts of a conversion: the games, cheats, code lines and
// comments that the roles of the lines tell, the cheats left with no code
// line, and the lines of the cheat file that the grammar's rules write for
// them (line_grammar.h), so that the preview can say how many it leaves
// out.

#ifndef MERIVANE_WEB_PAGE_COUNTS_H_
#define MERIVANE_WEB_PAGE_COUNTS_H_

#include <cstdint>
#include <string_view>

#include "convert/code_list_converter.h"
#include "convert/line_grammar.h"

namespace merivane {

struct PageCounts {
  std::uint64_t games = 0;
  std::uint64_t cheats = 0;
  std::uint64_t codes = 0;
  std::uint64_t comments = 0;  // the file's own header line not among them
  std::uint64_t cheatsWithoutCode = 0;
  std::uint64_t lines = 0;  // the cheat file's
};

// The kind of line that plays |role|: each role but Ignored is played by
// lines of one kind (line_grammar.h).
constexpr LineKind kindPlaying(LineRole role) {
  for (const LineRule& rule : kLineRules) {
    if (rule.role == role) return rule.kind;
  }
  return LineKind::OtherLine;
}

constexpr std::uint64_t lineEndsIn(std::string_view text) {
  std::uint64_t ends = 0;
  for (char c : text) ends += c == '\n' ? 1 : 0;
  return ends;
}

class PageCounter {
 public:
  PageCounter() { counts_.lines = lineEndsIn(FileHeader); }

  // The next line, which plays |role|.
  void take(LineRole role) {
    switch (role) {
      case LineRole::GameOpens:
        closeCheat();
        ++counts_.games;
        break;
      case LineRole::CheatOpens:
        closeCheat();
        ++counts_.cheats;
        cheatOpen_ = true;
        break;
      case LineRole::Code:
        ++counts_.codes;
        cheatOpen_ = false;
        break;
      case LineRole::Comment:
        ++counts_.comments;
        break;
      case LineRole::GameCloses:
        closeCheat();
        break;
      case LineRole::Ignored:
        return;
    }
    // The texts the line opens with, and the line of its own rest.
    const Transition& t = kTransitions.at(kindPlaying(role), state_);
    counts_.lines += lineEndsIn(t.opens) + lineEndsIn(t.opensThen) +
                     (t.rest == LineRest::Drop ? 0 : 1);
    state_ = t.next;
  }

  // After the last line.
  const PageCounts& counts() {
    closeCheat();
    return counts_;
  }

 private:
  // The cheat open, if there is one, is over; it may have had no code.
  void closeCheat() {
    if (cheatOpen_) ++counts_.cheatsWithoutCode;
    cheatOpen_ = false;
  }

  PageCounts counts_;
  ConverterState state_ = ConverterState::AwaitingTitle;
  bool cheatOpen_ = false;
};

}  // namespace merivane

#endif  // MERIVANE_WEB_PAGE_COUNTS_H_
