// Why a line was ignored, in words for the user: the page shows them beside
// each line it ignored, and they suit any other report of those lines.

#ifndef MERIVANE_CONVERT_IGNORED_REASON_H_
#define MERIVANE_CONVERT_IGNORED_REASON_H_

#include <string_view>

#include "convert/line_grammar.h"

namespace merivane {

// What was wrong with a line ignored for |why|, and how to mend it: one
// sentence, in ASCII, with no line end, so that a console of any code page
// shows it.  Empty for NotIgnored and for Blank, which is not reported.
std::string_view reasonInWords(IgnoredBecause why);

}  // namespace merivane

#endif  // MERIVANE_CONVERT_IGNORED_REASON_H_
