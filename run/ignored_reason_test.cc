#include "run/ignored_reason.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace merivane {
namespace {

// Each line reported is reported for its reason, whose words are what
// was wrong, ": " and how to mend it; the lines that are not reported have
// none.  The words themselves stand in testdata/notes.reasons, which
// run_notes_test.cc compares with them.
TEST(IgnoredReasonTest, EachReasonReportedHasWordsOfItsOwn) {
  struct Case {
    std::string line;
    IgnoredBecause why;
  } cases[] = {
      {"# note", IgnoredBecause::NotIgnored},
      {"  ", IgnoredBecause::Blank},
      {"d00a1b42 0001", IgnoredBecause::LowerCaseCode},
      {"???????? 0001", IgnoredBecause::Placeholder},
      {"  80012345 0063", IgnoredBecause::Indented},
      {".END", IgnoredBecause::EndNotLowerCase},
      {"enable at the title screen", IgnoredBecause::NoKind},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(whyIgnored(c.line), c.why) << c.line;
    const std::string_view words = reasonInWords(c.why);
    const std::string_view brief = reasonInBrief(c.why);
    const bool reported =
        c.why != IgnoredBecause::NotIgnored && c.why != IgnoredBecause::Blank;
    EXPECT_EQ(words.empty(), !reported) << c.line;
    if (!reported) continue;
    // Both parts say something.
    EXPECT_FALSE(brief.empty()) << c.line;
    EXPECT_EQ(words.substr(0, brief.size() + 2), std::string(brief) + ": ")
        << c.line;
    EXPECT_GT(words.size(), brief.size() + 2) << c.line;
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
    for (char c : words) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << words;
    }
    EXPECT_TRUE(seen.insert(words).second) << words;
  }
}

}  // namespace
}  // namespace merivane
