#include "run/ignored_reason.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace merivane {
namespace {

// The words for each reason a line is reported for, and none for the lines
// that are not reported.
TEST(IgnoredReasonTest, EachReasonReportedHasWordsOfItsOwn) {
  struct Case {
    std::string line;
    std::string_view words;
  } cases[] = {
      {"# note", ""},
      {"  ", ""},
      {"d00a1b42 0001",
       "a code in lower-case hex: a code line begins with 0-9 or A-F in "
       "capitals"},
      {"???????? 0001",
       "a placeholder to fill in: put the value you want in place of the "
       "question marks"},
      {"  80012345 0063",
       "an indented line: take away the spaces or tabs in front of it"},
      {".END",
       ".end not in lower case: this game is not closed, so the next title "
       "becomes a cheat of this game"},
      {"enable at the title screen",
       "none of the four kinds: not a # comment, a \"quoted\" title or "
       "description, a code or .end"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reasonInWords(whyIgnored(c.line)), c.words) << c.line;
  }
}

TEST(IgnoredReasonTest, WordsAreOneLineAndTellTheReasonsApart) {
  std::set<std::string_view> seen;
  for (IgnoredBecause why :
       {IgnoredBecause::LowerCaseCode, IgnoredBecause::Placeholder,
        IgnoredBecause::Indented, IgnoredBecause::EndNotLowerCase,
        IgnoredBecause::NoKind}) {
    const std::string_view words = reasonInWords(why);
    EXPECT_FALSE(words.empty()) << static_cast<int>(why);
    EXPECT_EQ(words.find_first_of("\r\n"), std::string_view::npos) << words;
    EXPECT_TRUE(seen.insert(words).second) << words;
  }
}

}  // namespace
}  // namespace merivane
