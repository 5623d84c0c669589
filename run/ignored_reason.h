// Why a line was ignored, in words for the user: the page shows them beside
// each line it ignored, and the command line's notes their first part.

#ifndef MERIVANE_RUN_IGNORED_REASON_H_
#define MERIVANE_RUN_IGNORED_REASON_H_

#include <string_view>

#include "convert/line_grammar.h"

namespace merivane {

// What was wrong with a line ignored for |why|, and how to mend it: one
// sentence, in ASCII, with no line end, so that a console of any code page
// shows it, in two parts: what was wrong, then ": " and how to mend it.
// Empty for NotIgnored and for Blank, which is not reported.
std::string_view reasonInWords(IgnoredBecause why);

// What was wrong alone, the first part of reasonInWords, for a note of one
// line: "a code in lower-case hex".
std::string_view reasonInBrief(IgnoredBecause why);

}  // namespace merivane

#endif  // MERIVANE_RUN_IGNORED_REASON_H_
