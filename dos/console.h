// Messages on the DOS console, standard output, with CR LF line ends.

#ifndef MERIVANE_DOS_CONSOLE_H_
#define MERIVANE_DOS_CONSOLE_H_

#include <string_view>

namespace merivane {

// Prints |text|, written with LF line ends, as the console wants it: each
// LF as CR LF.  It goes through DOS standard output, so that the command
// line can redirect it.
void printText(std::string_view text);

}  // namespace merivane

#endif  // MERIVANE_DOS_CONSOLE_H_
