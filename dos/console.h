// Messages on the DOS console, standard output, with CR LF line ends.

#ifndef MERIVANE_DOS_CONSOLE_H_
#define MERIVANE_DOS_CONSOLE_H_

#include <string_view>

#include "dos/file.h"

namespace merivane {

// Standard output, the printer of a run's messages (convert/run.h).  Texts
// are written with LF line ends and printed as the console wants them:
// each LF as CR LF.  They go through DOS standard output, so that the
// command line can redirect them.
class Console {
 public:
  // Prints |text|.
  void print(std::string_view text);
  // Prints |before|, the name |path| as the command line gave it, and
  // |after|.
  void print(std::string_view before, const FilePath& path,
             std::string_view after);
};

}  // namespace merivane

#endif  // MERIVANE_DOS_CONSOLE_H_
