/*
 * Gives each reason a fixed sentence and cuts the brief form out of that same sentence, so the two
 * cannot drift apart.
 */
#include "run/ignored_reason.h"

namespace merivane {

// Each reason on one line, so that a search for its words finds it.
// clang-format off
std::string_view reasonInWords(IgnoredBecause why) {
  // With no default, a compiler that warns about unhandled enumerators can point out a reason
  // added without words.
  switch (why) {
    case IgnoredBecause::NotIgnored:
    case IgnoredBecause::Blank:
      return {};
    case IgnoredBecause::LowerCaseCode:
      return "a code in lower-case hex: a code line begins with 0-9 or A-F in capitals";
    case IgnoredBecause::Placeholder:
      return "a placeholder to fill in: put the value you want in place of the question marks";
    case IgnoredBecause::Indented:
      return "an indented line: take away the spaces or tabs before it";
    case IgnoredBecause::EndNotLowerCase:
      return ".end not in lower case: this game is not closed, so the next title becomes a cheat of this game";
    case IgnoredBecause::NoKind:
      return "none of the four kinds: not a # comment, a \"quoted\" title or description, a code or .end";
  }
  return {};
}
// clang-format on

std::string_view reasonInBrief(IgnoredBecause why) {
  const std::string_view words = reasonInWords(why);
  // Cuts at the first ": ", so the part before it must not contain one itself. Empty words have no
  // separator, and substr then gives an empty view.
  return words.substr(0, words.find(": "));
}

}  // namespace merivane
